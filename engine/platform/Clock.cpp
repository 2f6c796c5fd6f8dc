/*
 * Converts between calendar dates and milliseconds counted from 1970-01-01, and builds date
 * arithmetic, zone conversion and date text around that. ToMillis and FromMillis are the two ends
 * of the path: AddSeconds goes through both, and ToLocal, ToUtc and ManualClock::Advance go
 * through AddSeconds, so its year limits hold for them too. The clock and zone in use are plain
 * pointers in function-local statics, where null stands for the system's own. Whatever SetClock or
 * SetTimeZone is given must therefore outlive its use.
 */
#include "engine/platform/Clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Errors.h"

namespace engine {
namespace {

constexpr long long kMillisPerDay = 86'400'000;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Inverse of DaysFromCivil (H. Hinnant's algorithm).
void CivilFromDays(long long z, int& year, int& month, int& day) {
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last, so one formula covers the month lengths. z = 0 gives era 4, yoe 369, doy 306 and mp
    // 10, which is 1 January 1970; January and February (mp 10 and 11) belong to the next calendar
    // year.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

long long ToMillis(const DateTime& t) {
    long long days = DaysFromCivil(t.year, t.month, t.day);
    return days * kMillisPerDay + ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000LL +
           t.millisecond;
}

DateTime FromMillis(long long millis) {
    // Floor division, so that rest is not negative before 1970: -1 ms gives day -1 and rest
    // 86,399,999, which is 1969-12-31 23:59:59.999.
    long long days = millis >= 0 ? millis / kMillisPerDay : -((-millis - 1) / kMillisPerDay) - 1;
    long long rest = millis - days * kMillisPerDay;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

SystemClock& SystemClockInstance() {
    static SystemClock clock;
    return clock;
}

// Returns a reference to the pointer so that SetClock can assign through it.
Clock*& CurrentClock() {
    static Clock* current = nullptr;
    return current;
}

TimeZone*& CurrentTimeZone() {
    static TimeZone* current = nullptr;
    return current;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads minDigits..maxDigits decimal digits at text[pos].
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    // Stops after maxDigits even when more digits follow; the surplus digit then fails the next
    // Expect or the end check in ParseDateTimeInvariant.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

long long DaysFromCivil(int year, int month, int day) {
    // Months outside 1..12 roll into neighbouring years (floor division).
    long long monthIndex = month - 1;
    // Month 0 has monthIndex -1, so yearShift is -1 and mm is 12, December of the year before;
    // month 13 gives yearShift 1 and mm 1.
    long long yearShift = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    long long y = year + yearShift;
    long long mm = monthIndex - yearShift * 12 + 1;
    y -= mm <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (mm > 2 ? mm - 3 : mm + 9) + 2) / 5;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The day is added last and unchecked, so day 0 or 32 simply counts on into the neighbouring
    // month.
    return era * 146097 + doe - 719468 + (day - 1);
}

bool IsValid(const DateTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    // Must follow the month check above, since DaysInMonth uses month - 1 as an array index
    // without testing it.
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
           t.second < 60 && t.millisecond >= 0 && t.millisecond < 1000;
}

DateTime SystemClock::UtcNow() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The part of tv_nsec below a millisecond is cut off, not rounded.
    return FromMillis(static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
}

int SystemTimeZone::OffsetSeconds(const DateTime& utc) const {
    long long seconds = ToMillis(utc) / 1000;
    // A 32-bit time_t cannot name every year; the rules at its ends serve beyond them.
    if constexpr (sizeof(time_t) < sizeof(long long))
        seconds = std::clamp<long long>(seconds, std::numeric_limits<time_t>::min(),
                                        std::numeric_limits<time_t>::max());
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    // A failed conversion counts as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

void ManualTimeZone::ChangeAt(DateTime utc, int offsetSeconds) {
    // Keeps changes_ sorted, which lets OffsetSeconds stop at the first later change. upper_bound
    // places a change after those of the same moment, so the one added last wins.
    auto at =
        std::upper_bound(changes_.begin(), changes_.end(), utc,
                         [](const DateTime& t, const auto& change) { return t < change.first; });
    changes_.insert(at, {utc, offsetSeconds});
}

int ManualTimeZone::OffsetSeconds(const DateTime& utc) const {
    int offset = initial_;
    for (const auto& [from, value] : changes_) {
        if (utc < from) break;
        offset = value;
    }
    return offset;
}

DateTime ToLocal(const DateTime& utc, const TimeZone& zone) {
    return AddSeconds(utc, zone.OffsetSeconds(utc));
}

DateTime ToUtc(const DateTime& local, const TimeZone& zone) {
    // The offset at the wall time read as UTC is off by at most one change; the offset at
    // that first guess settles it.
    const DateTime guess = AddSeconds(local, -zone.OffsetSeconds(local));
    // The second lookup matters near a change. If the offset goes from 3600 to 7200 at 01:00 UTC,
    // local 01:30 first reads 7200 and guesses 23:30 of the day before; the offset there is 3600,
    // so the result is 00:30 UTC.
    return AddSeconds(local, -zone.OffsetSeconds(guess));
}

void ManualClock::Advance(double seconds) {
    // If AddSeconds throws, now_ keeps its old value.
    now_ = AddSeconds(now_, seconds);
}

Clock& GetClock() {
    Clock* current = CurrentClock();
    return current ? *current : SystemClockInstance();
}

void SetClock(Clock* clock) {
    CurrentClock() = clock;
}

TimeZone& GetTimeZone() {
    static SystemTimeZone system;
    TimeZone* current = CurrentTimeZone();
    return current ? *current : system;
}

void SetTimeZone(TimeZone* zone) {
    CurrentTimeZone() = zone;
}

double SecondsBetween(const DateTime& from, const DateTime& to) {
    // Subtracts as integers first, so no precision is lost before the division.
    return static_cast<double>(ToMillis(to) - ToMillis(from)) / 1000.0;
}

DateTime AddSeconds(const DateTime& t, double seconds) {
    static const long long kMin = ToMillis({1, 1, 1, 0, 0, 0, 0});
    static const long long kMax = ToMillis({9999, 12, 31, 23, 59, 59, 999});
    // Halves round away from zero; NaN and infinity stay as they are and are refused below.
    const double delta = std::round(seconds * 1000.0);
    const long long start = ToMillis(t);
    // Checked in double first so a huge delta cannot overflow the integer sum.
    if (!std::isfinite(delta) || static_cast<double>(start) + delta < static_cast<double>(kMin) ||
        static_cast<double>(start) + delta > static_cast<double>(kMax)) {
        throw OverflowError("AddSeconds: the result is outside years 1..9999");
    }
    // The check above bounds delta, so the cast fits; the limits are then tested again on the
    // exact integer.
    const long long result = start + static_cast<long long>(delta);
    if (result < kMin || result > kMax)
        throw OverflowError("AddSeconds: the result is outside years 1..9999");
    return FromMillis(result);
}

std::string FormatDateTimeInvariant(const DateTime& t) {
    char buffer[64];
    // The fields are not checked here. A valid date fills 19 characters, which
    // ParseDateTimeInvariant reads back.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                  t.hour, t.minute, t.second);
    return buffer;
}

std::optional<DateTime> ParseDateTimeInvariant(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

    DateTime t;
    size_t pos = 0;
    // Each call moves pos on, and the chain stops at the first failure. The year needs exactly
    // four digits: "1/2/2026 3:04:05" passes, "1/2/26 3:04:05" does not.
    bool ok = ReadNumber(text, pos, 1, 2, t.month) && Expect(text, pos, '/') &&
              ReadNumber(text, pos, 1, 2, t.day) && Expect(text, pos, '/') &&
              ReadNumber(text, pos, 4, 4, t.year) && Expect(text, pos, ' ') &&
              ReadNumber(text, pos, 1, 2, t.hour) && Expect(text, pos, ':') &&
              ReadNumber(text, pos, 1, 2, t.minute) && Expect(text, pos, ':') &&
              ReadNumber(text, pos, 1, 2, t.second);
    // The pos test refuses leftover text, such as the last digit of a three-digit second. The
    // millisecond stays at its default 0.
    if (!ok || pos != text.size() || !IsValid(t)) return std::nullopt;
    return t;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace engine
