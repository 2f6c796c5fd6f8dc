/*
 * Exercises the calendar arithmetic, the invariant text form, and the replaceable clock and time
 * zone. Expected values are fixed dates or come from seeded random moments, so a failing case
 * repeats on the next run. AddSeconds also supplies the moments for the round trips through text,
 * so a fault there shows in several tests. Some clock tests swap process-wide state, the installed
 * clock and zone or the TZ variable, and put it back before they end.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// Fields left out default to zero, so At(2027, 1, 1) is midnight. The values are passed straight
// on, in the order year, month, day, hour, minute, second, millisecond.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return {y, mo, d, h, mi, s, ms};
}

TEST(DateTimeTest, DaysFromCivilMatchesKnownDays) {
    struct Case {
        int y, m, d;
        long long days;
    };
    // Day 0 is 1 January 1970 and earlier dates count down from it. Month 0 borrows from the year
    // before: month 0 of 2024 is December 2023, which starts 31 days before day 19723, on day
    // 19692.
    for (const Case& c :
         {Case{1970, 1, 1, 0}, Case{1969, 12, 31, -1}, Case{2000, 3, 1, 11017},
          Case{2024, 2, 29, 19782}, Case{1, 1, 1, -719162}, Case{9999, 12, 31, 2932896},
          // Out-of-range months roll over: month 13 of 2023 is January 2024.
          Case{2023, 13, 1, 19723}, Case{2024, 0, 1, 19692}}) {
        EXPECT_EQ(DaysFromCivil(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DateTimeTest, AddSecondsCrossesMonthYearAndLeapDay) {
    struct Case {
        DateTime from;
        double seconds;
        DateTime to;
    };
    // Fractions carry like whole seconds: 900 ms plus 0.25 s is 1150 ms, so the second goes up by
    // one and 150 ms stay. The last row adds 3650 days; the leap days of 2028, 2032 and 2036 lie
    // on the way, so 15 June 2026 becomes 12 June 2036, not 15 June.
    const Case cases[] = {
        {At(2026, 12, 31, 23, 59, 59), 1, At(2027, 1, 1)},
        {At(2024, 2, 28, 12), 86400, At(2024, 2, 29, 12)},
        {At(2023, 2, 28, 12), 86400, At(2023, 3, 1, 12)},
        {At(2100, 2, 28), 86400, At(2100, 3, 1)},   // not a leap year
        {At(2000, 2, 28), 86400, At(2000, 2, 29)},  // a leap year
        {At(2026, 3, 1), -1, At(2026, 2, 28, 23, 59, 59)},
        {At(2026, 1, 1, 0, 0, 0, 900), 0.25, At(2026, 1, 1, 0, 0, 1, 150)},
        {At(2026, 1, 1), -0.001, At(2025, 12, 31, 23, 59, 59, 999)},
        {At(1969, 12, 31, 23, 59, 59, 500), 0.5, At(1970, 1, 1)},
        {At(2026, 6, 15, 8, 30), 365.0 * 86400 * 10, At(2036, 6, 12, 8, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddSeconds(c.from, c.seconds), c.to)
            << FormatDateTimeInvariant(c.from) << " + " << c.seconds;
        // DateTime holds whole milliseconds, so the expected difference is the step rounded to
        // that grid. The double comparison tolerates a few last-place units, as -0.001 has no
        // exact binary form.
        EXPECT_DOUBLE_EQ(SecondsBetween(c.from, c.to), std::round(c.seconds * 1000) / 1000);
    }
}

TEST(DateTimeTest, SecondsBetweenAndAddSecondsAreInverse) {
    std::mt19937_64 rng(7);
    // Milliseconds around 1970, kept inside the calendar: the lower bound is about 717,593 days
    // back, short of the 719,162 to 1 January of year 1, and the upper about 2,928,241 days on,
    // short of 2,932,896.
    std::uniform_int_distribution<long long> millis(-62'000'000'000'000LL, 253'000'000'000'000LL);
    const DateTime epoch = At(1970, 1, 1);
    for (int i = 0; i < 2000; ++i) {
        const DateTime a = AddSeconds(epoch, double(millis(rng)) / 1000.0);
        const DateTime b = AddSeconds(epoch, double(millis(rng)) / 1000.0);
        ASSERT_TRUE(IsValid(a)) << FormatDateTimeInvariant(a);
        // Equality is exact to the millisecond. Differences reach some 3e11 seconds, where
        // neighbouring doubles still lie well under a millisecond apart, so rounding to the
        // nearest millisecond recovers b.
        ASSERT_EQ(AddSeconds(a, SecondsBetween(a, b)), b);
        ASSERT_EQ(a<b, SecondsBetween(a, b)> 0);
    }
}

TEST(DateTimeTest, AddSecondsOutsideTheCalendarThrows) {
    EXPECT_THROW(AddSeconds(At(9999, 12, 31, 23, 59, 59), 1), OverflowError);
    EXPECT_THROW(AddSeconds(At(1, 1, 1), -1), OverflowError);
    // 1e300 does not fit the integer types, so the range has to be checked before a conversion.
    // NaN on the next line compares false with both bounds, so a check of the form "too small or
    // too large" would let it through.
    EXPECT_THROW(AddSeconds(At(2026, 1, 1), 1e300), OverflowError);
    EXPECT_THROW(AddSeconds(At(2026, 1, 1), std::nan("")), OverflowError);
}

TEST(DateTimeTest, ComparisonIsChronological) {
    EXPECT_LT(At(2026, 1, 31), At(2026, 2, 1));
    EXPECT_LT(At(2026, 1, 1, 23, 59, 59, 999), At(2026, 1, 2));
    EXPECT_LT(At(2025, 12, 31), At(2026, 1, 1));
    EXPECT_EQ(At(2026, 5, 5, 5), At(2026, 5, 5, 5));
    EXPECT_NE(At(2026, 5, 5, 5, 0, 0, 1), At(2026, 5, 5, 5));
}

TEST(DateTimeTest, FormatIsInvariantAndZeroPadded) {
    // The 999 ms are dropped, not rounded up, so the text still ends in second 09.
    EXPECT_EQ(FormatDateTimeInvariant(At(2026, 12, 23, 3, 5, 9, 999)), "12/23/2026 03:05:09");
    EXPECT_EQ(FormatDateTimeInvariant(At(1, 1, 1)), "01/01/0001 00:00:00");
    EXPECT_EQ(FormatDateTimeInvariant(At(9999, 12, 31, 23, 59, 59)), "12/31/9999 23:59:59");
}

TEST(DateTimeTest, ParseAcceptsTheInvariantForm) {
    struct Case {
        const char* text;
        DateTime value;
    };
    const Case cases[] = {
        {"12/23/2026 03:05:09", At(2026, 12, 23, 3, 5, 9)},
        {"  \t12/23/2026 03:05:09\r\n", At(2026, 12, 23, 3, 5, 9)},
        {"1/2/2026 3:05:09", At(2026, 1, 2, 3, 5, 9)},
        {"02/29/2024 23:59:59", At(2024, 2, 29, 23, 59, 59)},
        {"02/29/2000 00:00:00", At(2000, 2, 29)},
        {"01/01/0001 00:00:00", At(1, 1, 1)},
    };
    for (const Case& c : cases) {
        auto parsed = ParseDateTimeInvariant(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
    }
}

TEST(DateTimeTest, ParseRejectsInvalidDatesAndOtherForms) {
    // The rows cover fields out of range, such as 29 February 2100 in a year that is not a leap
    // year, and shapes the parser must not stretch to: a two-digit year, missing seconds, a T or
    // two spaces as the separator, signs, and text left over after the seconds.
    for (const char* text : {"",
                             "   ",
                             "13/01/2026 00:00:00",
                             "00/10/2026 00:00:00",
                             "02/30/2024 00:00:00",
                             "02/29/2023 00:00:00",
                             "02/29/2100 00:00:00",
                             "04/31/2026 00:00:00",
                             "01/00/2026 00:00:00",
                             "01/01/0000 00:00:00",
                             "12/23/2026 24:00:00",
                             "12/23/2026 23:60:00",
                             "12/23/2026 23:59:60",
                             "12/23/26 03:05:09",
                             "12/23/20260 03:05:09",
                             "12/23/2026 03:05",
                             "12/23/2026",
                             "12/23/2026T03:05:09",
                             "12/23/2026  03:05:09",
                             "12/23/2026 03:05:09 PM",
                             "12/23/2026 03:05:09.5",
                             "2026-12-23 03:05:09",
                             "23.12.2026 03:05:09",
                             "+1/23/2026 03:05:09",
                             "-1/23/2026 03:05:09",
                             "123/23/2026 03:05:09",
                             "12/23/2026 03:05:09x",
                             "x12/23/2026 03:05:09",
                             "12/23/2026 003:05:09"}) {
        EXPECT_FALSE(ParseDateTimeInvariant(text).has_value()) << '"' << text << '"';
    }
    // The length of 20 takes in the NUL after the 19 characters of a valid text; passed as a plain
    // C string, the text would end before it and parse.
    EXPECT_FALSE(ParseDateTimeInvariant(std::string_view("12/23/2026 03:05:09\0", 20)));
}

TEST(DateTimeTest, FormatThenParseRoundTrips) {
    std::mt19937_64 rng(11);
    // Whole seconds, because the text form carries no milliseconds and a fraction could not come
    // back.
    std::uniform_int_distribution<long long> seconds(-62'000'000'000LL, 253'000'000'000LL);
    for (int i = 0; i < 1000; ++i) {
        const DateTime t = AddSeconds(At(1970, 1, 1), double(seconds(rng)));
        auto parsed = ParseDateTimeInvariant(FormatDateTimeInvariant(t));
        ASSERT_TRUE(parsed.has_value()) << FormatDateTimeInvariant(t);
        ASSERT_EQ(*parsed, t);
    }
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock clock(At(2026, 12, 31, 23, 59, 30));
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 31, 23, 59, 30));
    clock.Advance(30.5);
    EXPECT_EQ(clock.UtcNow(), At(2027, 1, 1, 0, 0, 0, 500));
    clock.Advance(-0.5);
    EXPECT_EQ(clock.UtcNow(), At(2027, 1, 1));
    clock.Set(At(2020, 2, 29, 12));
    EXPECT_EQ(clock.UtcNow(), At(2020, 2, 29, 12));
}

TEST(ClockTest, SetClockAndZoneReplaceAndNullRestoresTheSystemOnes) {
    // Kept to compare addresses later: after null, GetClock must return the very same object, not
    // merely another SystemClock.
    Clock& system = GetClock();
    EXPECT_NE(dynamic_cast<SystemClock*>(&system), nullptr);
    ManualClock manual(At(2030, 1, 1));
    SetClock(&manual);
    EXPECT_EQ(GetClock().UtcNow(), At(2030, 1, 1));
    SetClock(nullptr);
    EXPECT_EQ(&GetClock(), &system);

    TimeZone& systemZone = GetTimeZone();
    EXPECT_NE(dynamic_cast<SystemTimeZone*>(&systemZone), nullptr);
    ManualTimeZone east(5 * 3600);
    SetTimeZone(&east);
    EXPECT_EQ(GetTimeZone().OffsetSeconds(At(2030, 1, 1)), 5 * 3600);
    SetTimeZone(nullptr);
    EXPECT_EQ(&GetTimeZone(), &systemZone);
}

// Runs a check with the machine's zone set by the TZ variable, then puts it back.
template <typename F>
void WithTz(const char* tz, F check) {
    const char* saved = std::getenv("TZ");
    // Copied before setenv, which may overwrite or free the string that getenv points to.
    const std::string savedValue = saved ? saved : "";
    ::setenv("TZ", tz, 1);
    ::tzset();
    // A fatal assertion inside check returns from the lambda alone, so the zone is still put back
    // below.
    check();
    if (saved) {
        ::setenv("TZ", savedValue.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// The clock reads UTC whatever the zone; the zone knows its own offsets, daylight saving
// included.
TEST(ClockTest, TheSystemClockIsUtcAndTheSystemZoneFollowsTz) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the wasm runtime takes its zone from the host, not from the TZ variable";
#endif
    // In the POSIX form the sign counts westward, so XYZ-3 is three hours east of UTC and the
    // expected offset is +10800.
    WithTz("XYZ-3", [] {
        const time_t before = ::time(nullptr);
        const DateTime now = SystemClock().UtcNow();
        tm utc{};
        ::gmtime_r(&before, &utc);
        const DateTime utcTime = At(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                    utc.tm_min, utc.tm_sec);
        EXPECT_TRUE(IsValid(now));
        // Allows for the second ticking over between the two readings.
        EXPECT_NEAR(SecondsBetween(utcTime, now), 0.0, 2.0);
        EXPECT_EQ(SystemTimeZone().OffsetSeconds(now), 3 * 3600);
    });
    WithTz("Europe/Berlin", [] {
        const SystemTimeZone berlin;
        EXPECT_EQ(berlin.OffsetSeconds(At(2026, 3, 29, 0, 59, 59)), 3600);
        EXPECT_EQ(berlin.OffsetSeconds(At(2026, 3, 29, 1)), 7200);
        EXPECT_EQ(berlin.OffsetSeconds(At(2026, 10, 25, 0, 59, 59)), 7200);
        EXPECT_EQ(berlin.OffsetSeconds(At(2026, 10, 25, 1)), 3600);
        const int far = berlin.OffsetSeconds(At(9999, 7, 1));
        EXPECT_TRUE(far == 3600 || far == 7200) << "far years are served: " << far;
    });
}

// Berlin in 2026 as a manual zone: CET, CEST from 29 March 01:00 UTC, CET from 25 October
// 01:00 UTC.
ManualTimeZone Berlin2026() {
    ManualTimeZone zone(3600);
    zone.ChangeAt(At(2026, 10, 25, 1), 3600);  // given out of order on purpose
    zone.ChangeAt(At(2026, 3, 29, 1), 7200);
    return zone;
}

TEST(ClockTest, AManualZoneChangesItsOffsetWhereTold) {
    const ManualTimeZone zone = Berlin2026();
    EXPECT_EQ(zone.OffsetSeconds(At(2026, 1, 1)), 3600);
    EXPECT_EQ(zone.OffsetSeconds(At(2026, 3, 29, 0, 59, 59, 999)), 3600);
    EXPECT_EQ(zone.OffsetSeconds(At(2026, 3, 29, 1)), 7200);
    EXPECT_EQ(zone.OffsetSeconds(At(2026, 10, 25, 1)), 3600);
    EXPECT_EQ(ManualTimeZone().OffsetSeconds(At(2026, 6, 1)), 0);
}

TEST(ClockTest, LocalAndUtcAcrossDaylightSavingChanges) {
    const ManualTimeZone zone = Berlin2026();
    struct Case {
        DateTime utc;
        DateTime local;
        bool fromLocalToo;  // false where the wall time is shown twice or never
    };
    // In spring 00:59 UTC shows 01:59 and a minute later the wall shows 03:00. In autumn 00:30 UTC
    // at +7200 and 01:30 UTC at +3600 both show 02:30; ToUtc answers 01:30, so the first of the
    // two cannot be read back.
    const Case cases[] = {
        {At(2026, 1, 10, 12), At(2026, 1, 10, 13), true},
        {At(2026, 7, 10, 12), At(2026, 7, 10, 14), true},
        {At(2026, 3, 29, 0, 59), At(2026, 3, 29, 1, 59), true},
        {At(2026, 3, 29, 1), At(2026, 3, 29, 3), true},
        // The autumn hour from 02:00 is shown twice: read back as its second showing.
        {At(2026, 10, 25, 0, 30), At(2026, 10, 25, 2, 30), false},
        {At(2026, 10, 25, 1, 30), At(2026, 10, 25, 2, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDateTimeInvariant(c.utc));
        EXPECT_EQ(ToLocal(c.utc, zone), c.local);
        if (c.fromLocalToo) EXPECT_EQ(ToUtc(c.local, zone), c.utc);
    }
    // 02:30 on the spring day is never shown; it reads with the winter offset.
    EXPECT_EQ(ToUtc(At(2026, 3, 29, 2, 30), zone), At(2026, 3, 29, 1, 30));
    // 23:00 plus 14 hours is 13:00 on 1 January 10000, beyond the last year DateTime allows.
    EXPECT_THROW(ToLocal(At(9999, 12, 31, 23), ManualTimeZone(14 * 3600)), OverflowError);
}

}  // namespace
}  // namespace engine
