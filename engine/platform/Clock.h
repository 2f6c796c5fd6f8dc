#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A calendar date and time of day, to the millisecond. It carries no zone: the clock gives
// UTC, which is what the game writes and reads, and a TimeZone turns it into the local wall
// time and back.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Field order is significance order, so the defaulted comparison is chronological.
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Now in UTC: no daylight-saving change or move to another zone moves it.
    virtual DateTime UtcNow() const = 0;
};

// The time of this machine.
class SystemClock : public Clock {
public:
    DateTime UtcNow() const override;
};

// A clock that only moves when told; tests and replays use it.
class ManualClock : public Clock {
public:
    ManualClock() = default;
    explicit ManualClock(DateTime utc) : now_(utc) {}

    DateTime UtcNow() const override { return now_; }
    void Set(DateTime utc) { now_ = utc; }
    // Negative seconds move it back.
    void Advance(double seconds);

private:
    DateTime now_{2025, 1, 1, 0, 0, 0, 0};
};

// Where the local wall time stands against UTC.
class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Seconds the local time is ahead of UTC at a UTC moment (3600 in a Berlin winter).
    virtual int OffsetSeconds(const DateTime& utc) const = 0;
};

// The zone of this machine (TZ, else the system's setting).
class SystemTimeZone : public TimeZone {
public:
    int OffsetSeconds(const DateTime& utc) const override;
};

// A zone whose offset changes only where told: a daylight-saving change, or the player
// taking the machine to another zone.
class ManualTimeZone : public TimeZone {
public:
    explicit ManualTimeZone(int offsetSeconds = 0) : initial_(offsetSeconds) {}
    // From this UTC moment on, the offset is offsetSeconds. Changes may come in any order.
    void ChangeAt(DateTime utc, int offsetSeconds);
    int OffsetSeconds(const DateTime& utc) const override;

private:
    int initial_;
    std::vector<std::pair<DateTime, int>> changes_;  // by time
};

// The process-wide clock (a SystemClock until one is set). Not owned.
Clock& GetClock();
// nullptr restores the system clock.
void SetClock(Clock* clock);
// The process-wide zone (a SystemTimeZone until one is set). Not owned.
TimeZone& GetTimeZone();
// nullptr restores the system zone.
void SetTimeZone(TimeZone* zone);

// The local wall time of a UTC moment.
DateTime ToLocal(const DateTime& utc, const TimeZone& zone);
// The UTC moment of a local wall time. A wall time the zone shows twice (when the clocks go
// back) gives the later moment; one it skips (when they go forward) is read with the offset
// of before the change. Both throw OverflowError when the result leaves years 1..9999.
DateTime ToUtc(const DateTime& local, const TimeZone& zone);

// Seconds on a steady clock of this machine, from an arbitrary start: for measuring how much
// real time passes, whatever the wall time or the game's frames do.
double SteadySeconds();

// Whether the fields name a real calendar moment in years 1..9999.
bool IsValid(const DateTime& t);
// Days since 1970-01-01 of a proleptic Gregorian date; the fields need not be normalised.
long long DaysFromCivil(int year, int month, int day);

// to - from, in fractional seconds.
double SecondsBetween(const DateTime& from, const DateTime& to);
// Rounded to the millisecond. Throws OverflowError when the result leaves years 1..9999 or
// seconds is not finite.
DateTime AddSeconds(const DateTime& t, double seconds);

// The one culture for date text: "MM/dd/yyyy HH:mm:ss", e.g. "12/23/2026 03:05:09".
// Milliseconds are not written.
std::string FormatDateTimeInvariant(const DateTime& t);
// Reads the form above (one-digit fields are accepted too), ignoring white space around it.
// nullopt for anything else, including dates that do not exist.
std::optional<DateTime> ParseDateTimeInvariant(std::string_view text);

}  // namespace engine
