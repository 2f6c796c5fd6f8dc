/*
 * Feeds small CSV tables to the economy loader and checks the enemy and loot factors, the stage
 * weights and the world rewards that come out. Each loading test builds its text from one shared
 * block of rows plus the cycle rows it wants, and a helper turns that into a fresh, loaded object.
 * Lookups are then tried inside, before and past the ends of the rows. The failing loads tell a
 * missing row from a bad value by the type of the exception.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "game/data/EconomySO.h"
#include "support/Tables.h"

using game::EconomySO;

namespace {

// Incomplete on purpose: a load also needs the three cycle rows for hp, dmg and loot, so each test
// can append its own. Keep world_reward as the last row, since one test cuts it out by its
// position.
const char* kRows =
    "offline_income_share,0.5\noffline_cap_hours,3\noffline_min_seconds,60\n"
    "income_window_seconds,300\nworld_enemy_hp,3,1,0.5\nworld_enemy_dmg,2\nworld_loot,1\n"
    "boss_hp_share,0.25\nworld_reward,500,1200,3000\n";

// Adds the header line itself, so callers pass only rows. Whatever LoadData throws passes straight
// through, which the failure tests rely on.
EconomySO Load(const std::string& csv) {
    testing_support::Tables t;
    t.Add("Economy", "key,values\n" + csv);
    EconomySO so;
    so.LoadData(t.Map());
    return so;
}

}  // namespace

TEST(EconomySOTest, ReadsTheNumbersAndTheFactorsByCycle) {
    const EconomySO so = Load(std::string(kRows) +
                              "cycle_enemy_hp,1,2,3.5\ncycle_enemy_dmg,1,1.5\ncycle_loot,1,2,,9\n");
    EXPECT_FLOAT_EQ(so.offlineIncomeShare, 0.5f);
    EXPECT_FLOAT_EQ(so.offlineCapSeconds, 3 * 3600);
    EXPECT_FLOAT_EQ(so.offlineMinSeconds, 60);
    EXPECT_FLOAT_EQ(so.incomeWindowSeconds, 300);
    EXPECT_FLOAT_EQ(so.bossHpShare, 0.25f);
    // The longest row sets the count: hp has three factors, dmg two, and loot stops at two because
    // of its empty cell. Counting the 9 after it would give four cycles.
    ASSERT_EQ(so.cycles.size(), 3u);
    EXPECT_FLOAT_EQ(so.ForCycle(0).hp, 1);
    EXPECT_FLOAT_EQ(so.ForCycle(2).hp, 3.5f);
    EXPECT_FLOAT_EQ(so.ForCycle(2).dmg, 1.5f) << "a shorter row holds its last factor";
    EXPECT_FLOAT_EQ(so.ForCycle(2).loot, 2) << "a row ends at its first empty cell";
    EXPECT_FLOAT_EQ(so.ForCycle(50).hp, 3.5f) << "the last cycle's factors hold after it";
    EXPECT_FLOAT_EQ(so.ForCycle(-1).hp, 1);

    struct Case {
        int cycle, world;
        float hp, dmg, loot;
    };
    // From the second cycle on, the cycle's factor is multiplied by the world's: cycle 1, world 0
    // gives hp 2 * 3 = 6. Both indexes hold at their last value, so cycle 7, world 9 gives 3.5 *
    // 0.5 = 1.75.
    for (const Case c : {Case{0, 0, 1, 1, 1}, Case{0, 2, 1, 1, 1}, Case{1, 0, 6, 3, 2},
                         Case{1, 2, 1, 3, 2}, Case{2, 1, 3.5f, 3, 2}, Case{7, 9, 1.75f, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << " world " << c.world);
        const game::CycleFactors f = so.ForWorld(c.cycle, c.world);
        EXPECT_FLOAT_EQ(f.hp, c.hp) << "the worlds' factors apply from the second cycle on";
        EXPECT_FLOAT_EQ(f.dmg, c.dmg);
        EXPECT_FLOAT_EQ(f.loot, c.loot);
    }
}

TEST(EconomySOTest, NoTableNumbersMeansNoScaling) {
    const EconomySO so;
    EXPECT_FLOAT_EQ(so.ForCycle(5).hp, 1);
    EXPECT_FLOAT_EQ(so.ForCycle(5).loot, 1);
}

TEST(EconomySOTest, MissingOrBadNumbersFailTheLoad) {
    const std::string factors =
        "cycle_enemy_hp,1\ncycle_enemy_dmg,1\ncycle_loot,1\nworld_enemy_hp,1\nworld_enemy_dmg,1\n"
        "world_loot,1\n";
    struct Case {
        std::string csv;
        bool format;  // a bad value rather than a missing one
    };
    // Zero is refused as a factor just like a negative number. The last set also lacks
    // world_reward, which a load needs, so its negative share has to be refused before that row is
    // missed.
    for (const Case& c :
         {Case{factors, false}, Case{std::string(kRows) + "cycle_enemy_hp,1\n", false},
          Case{std::string(kRows) + "cycle_enemy_hp,1,0\ncycle_enemy_dmg,1\ncycle_loot,1\n", true},
          Case{std::string(kRows) + "cycle_enemy_hp,1,-2\ncycle_enemy_dmg,1\ncycle_loot,1\n", true},
          Case{std::string(kRows) + "cycle_enemy_hp,1,x\ncycle_enemy_dmg,1\ncycle_loot,1\n", true},
          Case{"offline_income_share,-1\noffline_cap_hours,3\noffline_min_seconds,60\n"
               "income_window_seconds,300\n" +
                   factors,
               true}}) {
        SCOPED_TRACE(c.csv);
        if (c.format)
            EXPECT_THROW(Load(c.csv), engine::FormatError);
        else
            EXPECT_THROW(Load(c.csv), engine::KeyNotFoundError);
    }
    // With no Economy table at all, the error is the same as for a missing row.
    testing_support::Tables none;
    EconomySO so;
    EXPECT_THROW(so.LoadData(none.Map()), engine::KeyNotFoundError);
}

TEST(EconomySOTest, EachStageRaisesItsWorldsHitPointsAndAttackToItsWeight) {
    const EconomySO so = Load(std::string(kRows) +
                              "cycle_enemy_hp,1,4\ncycle_enemy_dmg,1,2\ncycle_loot,1,5\n"
                              "stage_weight_world1,1,0.5,2\nstage_weight_world3,0,1.5\n");
    // Row names count worlds from 1 and the vector from 0: world1 fills index 0, world3 index 2,
    // and the gap at index 1 stays empty.
    ASSERT_EQ(so.stageWeights.size(), 3u);
    EXPECT_TRUE(so.stageWeights[1].empty()) << "a world without a row";
    // Expected hp and dmg are (cycle factor * world factor) raised to the stage's weight: for
    // cycle 1, world 0, stage 2, hp is (4 * 3)^2 = 144 and dmg (2 * 2)^2 = 16. A stage of -1
    // counts as weight 1, as does any stage of a world past the rows.
    struct Case {
        int cycle, world, stage;
        float hp, dmg, loot;
    };
    // World factors: hp 3, 1, 0.5; dmg 2; loot 1.
    for (const Case c : {Case{0, 0, 2, 1, 1, 1},           // the first cycle is never weighted
                         Case{1, 0, 0, 12, 4, 5},          // weight 1: the world's factors
                         Case{1, 0, 1, 3.4641016f, 2, 5},  // the square root; loot as is
                         Case{1, 0, 2, 144, 16, 5},        // the square
                         Case{1, 0, 3, 12, 4, 5},          // past the row: weight 1
                         Case{1, 1, 0, 4, 4, 5},           // no row for the world
                         Case{1, 2, 0, 1, 1, 5},           // weight 0: no cycle at all
                         Case{1, 2, 1, 2.8284271f, 8, 5},  // 2^1.5, 4^1.5
                         Case{3, 0, -1, 12, 4, 5}, Case{1, 5, 0, 2, 4, 5}}) {
        SCOPED_TRACE(testing::Message()
                     << "cycle " << c.cycle << " world " << c.world << " stage " << c.stage);
        const game::CycleFactors f = so.ForStage(c.cycle, c.world, c.stage);
        EXPECT_FLOAT_EQ(f.hp, c.hp);
        EXPECT_FLOAT_EQ(f.dmg, c.dmg);
        EXPECT_FLOAT_EQ(f.loot, c.loot);
    }
}

TEST(EconomySOTest, BadStageWeightsFailTheLoadNamingTheRow) {
    const std::string factors =
        std::string(kRows) + "cycle_enemy_hp,1\ncycle_enemy_dmg,1\ncycle_loot,1\n";
    // A negative weight, a row with no weights, and a world number that is zero, not a number or
    // absent. The rest of the table is complete, so only this row can fail the load.
    for (const char* row :
         {"stage_weight_world1,1,-1\n", "stage_weight_world2,1,-0.5\n", "stage_weight_world1\n",
          "stage_weight_world0,1\n", "stage_weight_worldx,1\n", "stage_weight_world,1\n"}) {
        SCOPED_TRACE(row);
        try {
            Load(factors + row);
            ADD_FAILURE() << "loaded";
        } catch (const engine::FormatError& e) {
            // The newline is in the search set for the row that has no comma.
            const std::string key =
                std::string(row).substr(0, std::string(row).find_first_of(",\n"));
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(Load(factors).stageWeights.empty()) << "the weights are optional";
}

TEST(EconomySOTest, TheWorldRewardGrowsByCycleAndTheLastHoldsAfter) {
    const EconomySO so =
        Load(std::string(kRows) + "cycle_enemy_hp,1\ncycle_enemy_dmg,1\ncycle_loot,1\n");
    struct Case {
        int cycle, reward;
    };
    for (const Case c : {Case{-1, 500}, Case{0, 500}, Case{1, 1200}, Case{2, 3000}, Case{40, 3000}})
        EXPECT_EQ(so.WorldReward(c.cycle), c.reward) << c.cycle;
    EXPECT_EQ(EconomySO().WorldReward(3), 0) << "no table: nothing";
}

TEST(EconomySOTest, AWorldRewardThatIsNoWholeSumFailsTheLoad) {
    std::string rows = std::string(kRows) + "cycle_enemy_hp,1\ncycle_enemy_dmg,1\ncycle_loot,1\n";
    // Joins the text before world_reward to the text from the cycle rows on, dropping just that
    // row. The cases below then each add the only world_reward row.
    rows = rows.substr(0, rows.find("world_reward")) + rows.substr(rows.find("cycle_enemy_hp"));
    EXPECT_THROW(Load(rows), engine::KeyNotFoundError) << "the row is needed";
    // Negative, fractional, above the 2147483647 a 32-bit int can hold, and not a number.
    for (const char* row : {"world_reward,500,-1\n", "world_reward,500,2.5\n",
                            "world_reward,3000000000\n", "world_reward,x\n"}) {
        SCOPED_TRACE(row);
        EXPECT_THROW(Load(rows + row), engine::FormatError);
    }
}
