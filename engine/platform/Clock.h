#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local (time-zone adjusted) calendar date and time of day, to the millisecond.
struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Field order is significance order, so the defaulted comparison is chronological.
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The local wall time of this machine.
class SystemClock : public Clock {
public:
    LocalDateTime Now() const override;
};

// A clock that only moves when told; tests and replays use it.
class ManualClock : public Clock {
public:
    ManualClock() = default;
    explicit ManualClock(LocalDateTime start) : now_(start) {}

    LocalDateTime Now() const override { return now_; }
    void Set(LocalDateTime time) { now_ = time; }
    // Negative seconds move it back.
    void Advance(double seconds);

private:
    LocalDateTime now_{2025, 1, 1, 0, 0, 0, 0};
};

// The process-wide clock (a SystemClock until one is set). Not owned.
Clock& GetClock();
// nullptr restores the system clock.
void SetClock(Clock* clock);

// Seconds on a steady clock of this machine, from an arbitrary start: for measuring how much
// real time passes, whatever the wall time or the game's frames do.
double SteadySeconds();

// Whether the fields name a real calendar moment in years 1..9999.
bool IsValid(const LocalDateTime& t);
// Days since 1970-01-01 of a proleptic Gregorian date; the fields need not be normalised.
long long DaysFromCivil(int year, int month, int day);

// to - from, in fractional seconds.
double SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);
// Rounded to the millisecond. Throws OverflowError when the result leaves years 1..9999 or
// seconds is not finite.
LocalDateTime AddSeconds(const LocalDateTime& t, double seconds);

// The one culture for date text: "MM/dd/yyyy HH:mm:ss", e.g. "12/23/2026 03:05:09".
// Milliseconds are not written.
std::string FormatDateTimeInvariant(const LocalDateTime& t);
// Reads the form above (one-digit fields are accepted too), ignoring white space around it.
// nullopt for anything else, including dates that do not exist.
std::optional<LocalDateTime> ParseDateTimeInvariant(std::string_view text);

}  // namespace engine
