// The date text ("lt" in the saves): any text either reads as a real moment or is refused;
// a moment read is written back to a text that reads as the same moment.
#include <string>

#include "engine/core/Errors.h"
#include "engine/platform/Clock.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::ParseDateTimeInvariant(text);
    if (!parsed) return 0;
    const engine::DateTime t = *parsed;
    if (!engine::IsValid(t)) fuzz::Fail("a date that does not exist was read", std::string(text));
    const std::string written = engine::FormatDateTimeInvariant(t);
    const auto again = engine::ParseDateTimeInvariant(written);
    if (!again) fuzz::Fail("a written date does not read back", written);
    if (engine::FormatDateTimeInvariant(*again) != written ||
        engine::SecondsBetween(t, *again) != 0)
        fuzz::Fail("a written date reads back as another moment", written);
    // The offline time and the day count work from it; a far moment must not overflow them.
    const engine::DateTime now{2026, 12, 23, 10, 0, 0, 0};
    const double seconds = engine::SecondsBetween(t, now);
    (void)seconds;
    try {
        (void)engine::AddSeconds(t, seconds);
    } catch (const engine::OverflowError&) {
    }
    return 0;
}
