#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"

namespace engine {

// The clock (UTC) as a recorded game reads it: taken from its source once per frame, to the
// whole second, and heard by the journal whenever it moves; during a replay it says only what
// the record says. A second's grain keeps a record of an hour small and is all the saves write.
class FrameClock : public Clock {
public:
    explicit FrameClock(Clock& source);
    ~FrameClock() override;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    DateTime UtcNow() const override;
    // Sets the time (a record's start); the journal hears it.
    void Set(const DateTime& time) const;

    // The one in use, if any (a replay sets it).
    static FrameClock* Current();

private:
    Clock& source_;
    mutable DateTime now_;
    mutable uint64_t step_ = 0;  // the frame it was last taken in
};

// Whole seconds of the steady clock since the first call, taken the same way: what the headless
// game's autosave counts on.
double FrameSteadySeconds();
void SetFrameSteadySeconds(double seconds);

// "2026-11-01T06:24:05Z" (UTC), the form records write.
std::string FormatRecordTime(const DateTime& t);
std::optional<DateTime> ParseRecordTime(std::string_view text);

}  // namespace engine
