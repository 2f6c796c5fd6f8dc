/*
 * Pins down how numbers are written and read as text, independent of the C locale. Most tests run
 * a table of inputs against exact expected results, where an empty optional means the text must be
 * refused. Formatting and parsing are tested apart and then joined in a round trip. The last test
 * switches the process locale to one with a decimal comma and must put it back before it checks
 * anything.
 */
#include "engine/core/Invariant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(InvariantTest, FormatIntWritesPlainDecimal) {
    EXPECT_EQ(Invariant::FormatInt(0), "0");
    EXPECT_EQ(Invariant::FormatInt(-3), "-3");
    EXPECT_EQ(Invariant::FormatInt(1234567), "1234567");
    // The smallest value has no positive counterpart in 64 bits, so a formatter that simply
    // negated it would overflow.
    EXPECT_EQ(Invariant::FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Invariant::FormatInt(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

struct IntCase {
    const char* text;
    std::optional<int32_t> expected;
};

// Range is judged by value and not by length: twenty digits with leading zeros read as 12, while
// 2147483648, one past the maximum, is refused rather than wrapped. White space may surround the
// number but not split the sign from its digits.
TEST(InvariantTest, ParseInt32AcceptsWhiteSpaceSignAndDigitsOnly) {
    const IntCase cases[] = {
        {"0", 0},
        {"-3", -3},
        {" +42 ", 42},
        {"\t7\r\n", 7},
        {"0007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"00000000000000000012", 12},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"- 1", std::nullopt},
        {"+-1", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::ParseInt32(c.text), c.expected) << c.text;
}

struct FloatFormatCase {
    float value;
    const char* expected;
};

// Plain notation holds for decimal exponents from -5 + 1 up to 6, so 0.0001 and 9999999 stay plain
// while 0.00001 and 10000000 switch to an exponent of at least two digits. The exponent is taken
// after rounding to seven digits: 12345678 becomes 1.234568E+07.
TEST(InvariantTest, FormatFloatUsesSevenSignificantDigitsGeneralForm) {
    const FloatFormatCase cases[] = {
        {0.5f, "0.5"},
        {12345678.0f, "1.234568E+07"},
        {0.00001f, "1E-05"},  // 9.9999997e-6: rounding to 7 digits moves the exponent
        {0.0001f, "0.0001"},
        {0.000123456f, "0.000123456"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {100.0f, "100"},
        {-3.25f, "-3.25"},
        {0.1f, "0.1"},
        {123.456f, "123.456"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {-1.5e-7f, "-1.5E-07"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Invariant::FormatFloat(c.value), c.expected) << c.expected;
}

struct FloatParseCase {
    const char* text;
    std::optional<float> expected;
};

// Commas are skipped anywhere after the first digit of the whole part, whatever the grouping, so
// "1,,2," is 12. They are refused in front of it and after the point. A number too large becomes
// infinity and one too small becomes zero; neither is an error.
TEST(InvariantTest, ParseFloatReadsTheInvariantNumberGrammar) {
    const FloatParseCase cases[] = {
        {"0.5", 0.5f},
        {" -1.25 ", -1.25f},
        {"+3", 3.0f},
        {"1,234.5", 1234.5f},
        {"1,,2,", 12.0f},
        {"1e3", 1000.0f},
        {"1.5E-2", 0.015f},
        {"1E+07", 1e7f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"0.1", 0.1f},
        {"3.402823E+38", 3.402823e38f},
        {"1e39", kInf},
        {"-1e39", -kInf},
        {"1e-50", 0.0f},
        {"Infinity", kInf},
        {" -infinity ", -kInf},
        {"+INFINITY", kInf},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {",1", std::nullopt},
        {"1.5,0", std::nullopt},
        {"1.2.3", std::nullopt},
        {"- 1", std::nullopt},
        {"++1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"Inf", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::ParseFloat(c.text), c.expected) << c.text;
}

// These need their own checks because NaN compares unequal to itself and -0 equal to 0, so the
// table's comparison could not verify them.
TEST(InvariantTest, ParseFloatReadsNaNAndSignedZero) {
    for (const char* text : {"NaN", " nan ", "-NaN", "+NaN"}) {
        auto value = Invariant::ParseFloat(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
    auto negativeZero = Invariant::ParseFloat("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(InvariantTest, FloatsWithSevenDigitsReadBackExactly) {
    // Each value is fixed by seven digits. Not every float is: 12345678 is written as 1.234568E+07
    // and would read back as 12345680, hence 12345670 here.
    for (float value : {0.5f, -3.25f, 0.1f, 1234567.0f, 12345670.0f, 1e-5f, 6.02e23f, -kInf}) {
        const std::string text = Invariant::FormatFloat(value);
        EXPECT_EQ(Invariant::ParseFloat(text), value) << text;
    }
}

struct FixedCase {
    double value;
    int maxDecimals;
    int significantDigits;
    const char* expected;
};

TEST(InvariantTest, FormatFixedRoundsHalfAwayFromZeroAndDropsTrailingZeros) {
    const FixedCase cases[] = {
        {12.5, 2, 15, "12.5"},
        {3.0, 2, 15, "3"},
        {1.234567, 2, 15, "1.23"},
        {1.235, 2, 15, "1.24"},  // 1.23499999... is first rounded to 15 digits
        {1.005, 2, 15, "1.01"},
        {2.5, 0, 15, "3"},
        {-2.5, 0, 15, "-3"},
        {0.005, 2, 15, "0.01"},
        {0.004, 2, 15, "0"},
        {-0.004, 2, 15, "-0"},
        {0.0, 2, 15, "0"},
        {999.999, 2, 15, "1000"},
        {0.1 + 0.2, 2, 15, "0.3"},
        {0.05, 1, 15, "0.1"},
        {1e20, 2, 15, "100000000000000000000"},
        {double(1.005f), 2, 15, "1"},  // 1.00499999523...
        {double(1.005f), 2, 7, "1.01"},
        {double(9.9995f), 2, 7, "10"},
        {std::nan(""), 2, 15, "NaN"},
        {-HUGE_VAL, 2, 15, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Invariant::FormatFixed(c.value, c.maxDecimals, c.significantDigits), c.expected)
            << c.value << " with " << c.maxDecimals << " decimals";
}

// The width counts digits only, so -5 at width 3 takes four characters. It is a minimum: 1234 is
// not cut.
TEST(InvariantTest, FormatPaddedPadsAfterTheSign) {
    EXPECT_EQ(Invariant::FormatPadded(5, 3), "005");
    EXPECT_EQ(Invariant::FormatPadded(0, 3), "000");
    EXPECT_EQ(Invariant::FormatPadded(1234, 3), "1234");
    EXPECT_EQ(Invariant::FormatPadded(-5, 3), "-005");
    EXPECT_EQ(Invariant::FormatPadded(7, 0), "7");
}

// The C library's locale must not leak into the texts.
TEST(InvariantTest, IgnoresTheCLocale) {
    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Results are gathered first and compared after the locale is restored, so a failed check
    // cannot leave the comma locale to later tests.
    const std::string formatted = Invariant::FormatFloat(0.5f);
    const auto parsed = Invariant::ParseFloat("1,234.5");
    const std::string fixed = Invariant::FormatFixed(12.5, 2);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(formatted, "0.5");
    EXPECT_EQ(parsed, 1234.5f);
    EXPECT_EQ(fixed, "12.5");
}

}  // namespace
}  // namespace engine
