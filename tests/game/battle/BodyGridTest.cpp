#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "game/battle/BodyGrid.h"
#include "game/battle/Unit.h"

using game::BodyGrid;
using game::Unit;

// Every entry inside a box is visited once, however the entries lie: a crowd in thin rows, a
// few units scattered far along the strip and far off it (the rows thicken), entries moved a
// little or jumping far, removed and put back between queries, boxes reaching past the edges.
TEST(BodyGridTest, AQueryVisitsEveryEntryInsideItsBox) {
    std::mt19937 rng(99);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    BodyGrid grid(0.25f);
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<engine::Vec2> at;
    std::vector<bool> in;
    for (int i = 0; i < 300; ++i) {
        units.push_back(std::make_unique<Unit>());
        // Most in a crowd, some far out along the strip, a few far off it.
        const float spread = i % 50 == 0 ? 5000.0f : i % 7 == 0 ? 400.0f : 3.0f;
        at.push_back({uniform(-spread, spread), uniform(0, 5) + (i % 50 == 0 ? spread : 0.0f)});
        in.push_back(true);
        grid.Insert(units.back().get(), at.back());
    }
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < 20; ++k) {
            const size_t i = size_t(rng() % units.size());
            if (round % 3 == 0 && in[i]) {
                grid.Remove(units[i].get());
                in[i] = false;
            } else {
                at[i] = k % 5 == 0 ? engine::Vec2{uniform(-3, 3), uniform(0, 5)}
                                   : engine::Vec2{at[i].x + uniform(-0.6f, 0.6f),
                                                  at[i].y + uniform(-0.6f, 0.6f)};
                if (in[i])
                    grid.Move(units[i].get(), at[i]);
                else
                    grid.Insert(units[i].get(), at[i]);
                in[i] = true;
            }
        }
        for (int q = 0; q < 50; ++q) {
            const engine::Vec2 c = at[size_t(rng() % at.size())];
            const float w = q % 10 == 0 ? 800.0f : uniform(0.01f, 1.5f);
            const engine::Vec2 low{c.x - uniform(0, w), c.y - uniform(0, w)};
            const engine::Vec2 high{c.x + uniform(0, w), c.y + uniform(0, w)};
            std::set<const Unit*> visited;
            EXPECT_FALSE(grid.AnyAround(low, high, [&](const BodyGrid::Entry& e) {
                EXPECT_TRUE(visited.insert(e.unit).second) << "visited twice";
                return false;
            }));
            for (size_t i = 0; i < units.size(); ++i) {
                const bool inside = in[i] && at[i].x >= low.x && at[i].x <= high.x &&
                                    at[i].y >= low.y && at[i].y <= high.y;
                if (inside) ASSERT_TRUE(visited.count(units[i].get())) << "round " << round;
                if (!in[i]) ASSERT_FALSE(visited.count(units[i].get())) << "round " << round;
            }
        }
    }
    // The search ends at the first entry found.
    int tried = 0;
    EXPECT_TRUE(grid.AnyAround({-1e9f, -1e9f}, {1e9f, 1e9f},
                               [&](const BodyGrid::Entry&) { return ++tried == 3; }));
    EXPECT_EQ(tried, 3);
    EXPECT_LE(grid.Rows(), grid.Size() + 64);
    grid.Clear();
    EXPECT_EQ(grid.Size(), 0u);
    EXPECT_FALSE(grid.Holds(*units[0]));
}
