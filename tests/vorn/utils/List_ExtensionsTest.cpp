#include "vorn/utils/List_Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorn {
namespace {

TEST(List_ExtensionsTest, ShuffleKeepsTheElements) {
    engine::Random::Seed(7);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    List_Extensions::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    std::vector<int> one{42};
    List_Extensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    std::vector<int> none;
    List_Extensions::Shuffle(none);
    EXPECT_TRUE(none.empty());
}

// Picking j from the whole list for every i gives 27 equally likely paths over the 6 orders
// of three elements: abc, cab and cba take 4 each, acb, bac and bca take 5 each. A shuffle
// that picks j only from i onward would give every order the same share.
TEST(List_ExtensionsTest, ShufflePicksFromTheWholeListForEveryIndex) {
    engine::Random::Seed(12345);
    const int runs = 27000;
    std::map<std::string, int> counts;
    for (int run = 0; run < runs; ++run) {
        std::string list = "abc";
        List_Extensions::Shuffle(list);
        ++counts[list];
    }
    const std::map<std::string, int> paths{{"abc", 4}, {"acb", 5}, {"bac", 5},
                                           {"bca", 5}, {"cab", 4}, {"cba", 4}};
    ASSERT_EQ(counts.size(), paths.size());
    for (const auto& [order, share] : paths)
        EXPECT_NEAR(counts[order], runs / 27 * share, 300) << order;
}

TEST(List_ExtensionsTest, GetRandomReturnsAnElementOfTheList) {
    engine::Random::Seed(3);
    std::vector<int> list{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(List_Extensions::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));

    List_Extensions::GetRandom(list) = 0;  // a reference into the list
    EXPECT_EQ(std::count(list.begin(), list.end(), 0), 1);
}

TEST(List_ExtensionsTest, GetRandomOfAnEmptyListThrows) {
    std::vector<int> none;
    EXPECT_THROW(List_Extensions::GetRandom(none), engine::IndexOutOfRangeError);
}

}  // namespace
}  // namespace Vorn
