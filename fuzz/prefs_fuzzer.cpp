// The preferences file: any file either reads or is refused with a FormatError (and then kept
// aside by the file store, which starts from the previous generation, else empty); what reads
// is written back to a file that reads to the same values, also after an editor's changes,
// and is written the same way again.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Errors.h"
#include "engine/platform/PrefsStore.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Directory() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("prefs-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::PrefsMap> parsed;
    try {
        parsed = engine::prefs_format::Read(text);
    } catch (const engine::FormatError&) {
    }
    if (parsed) {
        const std::string written = engine::prefs_format::Write(*parsed);
        engine::PrefsMap again;
        try {
            again = engine::prefs_format::Read(written);
        } catch (const engine::FormatError& e) {
            fuzz::Fail(std::string("a written file does not read: ") + e.what(), written);
        }
        if (again.Values() != parsed->Values())
            fuzz::Fail("a written file reads otherwise", written);
        if (engine::prefs_format::Write(again) != written)
            fuzz::Fail("a file is written differently the second time", written);
        // What an editor makes of it reads the same: a byte-order mark, CRLF, no last line feed.
        std::string edited = "\xEF\xBB\xBF";
        for (char c : written.substr(0, written.size() - 1))
            edited += c == '\n' ? "\r\n" : std::string(1, c);
        try {
            if (engine::prefs_format::Read(edited).Values() != parsed->Values())
                fuzz::Fail("an edited file reads otherwise", edited);
        } catch (const engine::FormatError& e) {
            fuzz::Fail(std::string("an edited file does not read: ") + e.what(), edited);
        }
    }

    // The file store on the same bytes: it holds what reads, and keeps a refused file aside,
    // starting from the previous generation when there is one (half the inputs).
    const fs::path dir = Directory();
    const fs::path file = dir / "prefs";
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    const bool withPrevious = size > 0 && (data[0] & 1);
    const std::string previousText = "portal-horde-prefs 1\ni\tfuzz-previous\t7\nend\t1\n";
    if (withPrevious) {
        std::ofstream out(file.string() + engine::FilePrefsStore::kPreviousSuffix,
                          std::ios::binary);
        out << previousText;
    }
    engine::FilePrefsStore store(file);
    if (parsed) {
        for (const auto& [key, value] : parsed->Values()) {
            if (!store.HasKey(key)) fuzz::Fail("the file store lost a key", key);
            if (auto* s = std::get_if<std::string>(&value); s && store.GetString(key) != *s)
                fuzz::Fail("the file store changed a text", key);
            if (auto* i = std::get_if<int32_t>(&value); i && store.GetInt(key) != *i)
                fuzz::Fail("the file store changed a number", key);
        }
        if (withPrevious && store.HasKey("fuzz-previous") && !parsed->Has("fuzz-previous"))
            fuzz::Fail("a file that reads gave way to the previous generation", text);
    } else {
        if (store.HasKey("data")) fuzz::Fail("a refused file left values", text);
        if (!fs::exists(fs::path(file.string() + ".corrupt-1")))
            fuzz::Fail("a refused file was not kept aside", text);
        if (withPrevious != (store.GetInt("fuzz-previous") == 7))
            fuzz::Fail("the previous generation did not serve", text);
        if (withPrevious && engine::FilePrefsStore(file).GetInt("fuzz-previous") != 7)
            fuzz::Fail("the previous generation did not take the file's place", text);
    }
    return 0;
}
