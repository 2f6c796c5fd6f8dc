/*
 * Checks two number formatters against tables of inputs and exact texts, one for short amounts and
 * one for durations.
 */
#include "vorn/utils/Float_Extensions.h"

#include <gtest/gtest.h>

#include <limits>

namespace Vorn {
namespace {

struct ShortCase {
    float value;
    const char* expected;
};

TEST(Float_ExtensionsTest, ToShortNumberPicksTheFormByMagnitude) {
    // Fractions are cut off below 1000, so 999.9 gives 999, while the suffix form rounds to at
    // most two decimals: 1234567 / 1000000 becomes 1.23. Negative numbers get neither grouping nor
    // a suffix, however large.
    const ShortCase cases[] = {
        {0.0f, "0"},
        {999.9f, "999"},
        {-5.5f, "-5"},
        {-12345.0f, "-12345"},
        {1000.0f, "1 000"},
        {1005.0f, "1 005"},
        {1234.0f, "1 234"},
        {9999.0f, "9 999"},
        {9999.5f, "10K"},  // above 9999, so it takes the suffix form
        {10000.0f, "10K"},
        {12500.0f, "12.5K"},
        {999999.0f, "1000K"},  // 999.999 rounds up after the division
        {1234567.0f, "1.23M"},
        {3000000.0f, "3M"},
        {2.5e9f, "2.5B"},
        {1e12f, "1T"},
        {1e15f, "1000T"},  // no suffix past "T"
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Float_Extensions::ToShortNumber(c.value), c.expected) << c.expected;
}

struct TimeCase {
    float value;
    const char* expected;
};

TEST(Float_ExtensionsTest, ToTimeStringWritesWholeHoursMinutesSeconds) {
    // 3661 splits into 1 * 3600 + 1 * 60 + 1. Hours do not wrap at 24, so 360000 gives 100 and the
    // field grows to three digits.
    const TimeCase cases[] = {
        {0.0f, "00:00:00"},    {59.0f, "00:00:59"},    {59.9f, "00:00:59"},
        {3661.0f, "01:01:01"}, {86399.0f, "23:59:59"}, {360000.0f, "100:00:00"},
        {-61.0f, "00:-1:-1"},  // integer division keeps the signs of a negative time
    };
    for (const auto& c : cases)
        EXPECT_EQ(Float_Extensions::ToTimeString(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace Vorn
