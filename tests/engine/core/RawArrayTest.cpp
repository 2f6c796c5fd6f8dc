/*
 * Checks that an array of ints keeps its contents through growth, copying, moving and shrinking,
 * and stays usable after being moved from or emptied.
 */
#include "engine/core/RawArray.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RawArrayTest, KeepsWhatWasWrittenAcrossGrowthAndCopies) {
    RawArray<int> a;
    for (int i = 0; i < 1000; ++i) *a.Grow(1) = i;  // grows past its first room several times
    // Grow returns the first of the three new adjacent slots, here indices 1000 to 1002.
    int* block = a.Grow(3);
    block[0] = -1, block[1] = -2, block[2] = -3;
    ASSERT_EQ(a.size(), 1003u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a[size_t(i)], i);
    EXPECT_EQ(a.at(1002), -3);
    EXPECT_THROW(a.at(1003), std::out_of_range);

    RawArray<int> copy = a;
    a[0] = 42;
    EXPECT_EQ(copy[0], 0);
    EXPECT_EQ(copy.size(), 1003u);

    RawArray<int> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 1003u);
    EXPECT_EQ(moved[1002], -3);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from array is empty
    *copy.Grow(1) = 5;
    EXPECT_EQ(copy[0], 5);

    a.Shrink(3);
    EXPECT_EQ(a.size(), 1000u);
    // Shrinking by more than the size empties the array instead of wrapping the count below zero.
    a.Shrink(5000);
    EXPECT_TRUE(a.empty());
    a.clear();
    *a.Grow(1) = 7;
    EXPECT_EQ(a[0], 7);
}

}  // namespace
}  // namespace engine
