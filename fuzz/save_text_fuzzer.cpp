// The save text: any text either fails to load with an engine::Error, or loads; the boot's
// salvaging reader never fails and agrees with it where it loads; and whatever the store then
// holds, or holds after items are set from outside values, is written to a text that loads to
// the same items and is written back unchanged.
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Invariant.h"
#include "fuzz/FuzzSupport.h"
#include "vorn/saves/SaveStore.h"

using Vorn::SaveStore;

namespace {

// The four maps as the text holds them: floats by their written form, since the format keeps
// seven significant digits (and NaN never equals itself).
struct Snapshot {
    std::vector<std::pair<std::string, int32_t>> ints;
    std::vector<std::pair<std::string, std::string>> floats;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, bool>> bools;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    Snapshot s;
    for (const auto& [k, v] : SaveStore::Data::Int) s.ints.emplace_back(k, v);
    for (const auto& [k, v] : SaveStore::Data::Float)
        s.floats.emplace_back(k, engine::Invariant::FormatFloat(v));
    for (const auto& [k, v] : SaveStore::Data::String) s.strings.emplace_back(k, v);
    for (const auto& [k, v] : SaveStore::Data::Bool) s.bools.emplace_back(k, v);
    return s;
}

// What the store holds now must survive a write and a load.
void CheckRoundTrip(std::string_view origin) {
    const Snapshot before = Take();
    const std::string written = SaveStore::Data::Get();
    try {
        SaveStore::Data::Load(written);
    } catch (const engine::Error& e) {
        fuzz::Fail(std::string("the written text does not load: ") + e.what(),
                   "from " + std::string(origin) + "\n  written: " + written);
    }
    if (!(Take() == before))
        fuzz::Fail("the written text loads to other items",
                   "from " + std::string(origin) + "\n  written: " + written);
    if (SaveStore::Data::Get() != written)
        fuzz::Fail("a loaded text is written back differently",
                   "from " + std::string(origin) + "\n  written: " + written);
}

// Values set through items, as game code (or a page, through the game) would set them. A store
// may refuse a value it cannot write; what it accepts must round-trip.
void SetItems(fuzz::Bytes& in) {
    SaveStore::ResetForTests();
    while (!in.empty()) {
        const uint8_t kind = in.Byte() % 4;
        const std::string key = in.Text(16);
        try {
            switch (kind) {
                case 0: {
                    auto& item = SaveStore::ItemString::Create(key, "");
                    item.Value(in.Text(32));
                    break;
                }
                case 1: {
                    int32_t v =
                        int32_t(uint32_t(in.Byte()) << 24 | uint32_t(in.Byte()) << 8 | in.Byte());
                    SaveStore::ItemInt::Create(key, 0).Value(v);
                    break;
                }
                case 2: {
                    uint32_t bits = uint32_t(in.Byte()) << 24 | uint32_t(in.Byte()) << 16 |
                                    uint32_t(in.Byte()) << 8 | in.Byte();
                    float f;
                    static_assert(sizeof f == sizeof bits);
                    __builtin_memcpy(&f, &bits, sizeof f);
                    SaveStore::ItemFloat::Create(key, 0).Value(f);
                    break;
                }
                default:
                    SaveStore::ItemBool::Create(key, false).Value(in.Byte() & 1);
                    break;
            }
        } catch (const engine::Error&) {
            // A refused key or value (or a key registered twice) leaves the store as it was.
        }
    }
    CheckRoundTrip("values set through items");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    SaveStore::ResetForTests();
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool loaded = true;
    try {
        SaveStore::Data::Load(text);
    } catch (const engine::Error&) {
        loaded = false;
    }
    const Snapshot strict = Take();
    if (loaded) CheckRoundTrip("the text: " + fuzz::Escaped(text));

    // The boot's reader: it never fails, agrees with the strict one wherever that one reads,
    // and what it keeps is written to a text that loads to the same items.
    SaveStore::ResetForTests();
    std::vector<std::string> leftOut;
    try {
        leftOut = SaveStore::Data::Salvage(text);
    } catch (const std::exception& e) {
        fuzz::Fail(std::string("salvage threw: ") + e.what(), text);
    }
    if (loaded && !(Take() == strict)) fuzz::Fail("salvage reads a loading text otherwise", text);
    if (!loaded && leftOut.empty()) fuzz::Fail("salvage left nothing out of a bad text", text);
    CheckRoundTrip("what salvage kept of: " + fuzz::Escaped(text));

    fuzz::Bytes in(data, size);
    SetItems(in);
    return 0;
}
