/*
 * Checks that ExtractInt reads the first run of digits in a text and refuses one that does not fit
 * 32 bits.
 */
#include "vorn/utils/String_Exstensions.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"

namespace Vorn {
namespace {

TEST(String_ExstensionsTest, ExtractIntReadsTheFirstRunOfDigits) {
    // Text without digits gives 0, and reading stops at the first non-digit, so ab12cd34 gives 12.
    const std::pair<const char*, int32_t> cases[] = {
        {"x", 0},       {"", 0},
        {"007", 7},     {"ab12cd34", 12},
        {"-12", 12},  // signs are not recognised
        {"Level 3", 3}, {"2147483647", 2147483647},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(String_Exstensions::ExtractInt(text), expected) << text;
}

TEST(String_ExstensionsTest, ExtractIntOfARunTooLargeThrowsOverflow) {
    // One above the largest int32_t; the next value would not fit 64 bits either.
    EXPECT_THROW(String_Exstensions::ExtractInt("a2147483648b"), engine::OverflowError);
    EXPECT_THROW(String_Exstensions::ExtractInt("99999999999999999999"), engine::OverflowError);
}

}  // namespace
}  // namespace Vorn
