/*
 * Feeds small hand-written sheets to the data assets and checks what they hold afterwards. A test
 * builds a Tables object, passes its map to LoadData and reads the public fields or lookups of the
 * asset. Upgrades also refer to global parameters, so those are loaded first. Malformed, short or
 * missing sheets must throw from LoadData.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "game/data/EnemiesSO.h"
#include "game/data/GlobalParameters.h"
#include "game/data/LevelsSO.h"
#include "game/data/UpgradesSO.h"
#include "support/Tables.h"

using testing_support::Tables;

namespace {

// A "Levels" sheet of 42 rows and 100 columns, empty but for the given cells.
std::string LevelsCsv(const std::map<std::pair<int, int>, std::string>& cells, int rows = 42) {
    std::string csv;
    for (int r = 0; r < rows; ++r) {
        // Separators go between rows and cells only. A newline after the last row could count as
        // one more row and blur the tests that depend on the row count.
        if (r) csv += '\n';
        for (int c = 0; c < 100; ++c) {
            if (c) csv += ',';
            // Cells are keyed by row, then column, both from zero.
            auto it = cells.find({r, c});
            if (it != cells.end()) csv += it->second;
        }
    }
    return csv;
}

}  // namespace

TEST(GlobalParametersTest, ReadsColumnPairsAndLeavesALoneColumnUnread) {
    struct Case {
        std::string header;
        std::vector<std::string> keys;
    };
    for (const auto& c : std::vector<Case>{{"level,damage,price,hp,price", {"damage", "hp"}},
                                           {"level,damage,price,hp", {"damage"}}}) {
        game::GlobalParameters gp;
        Tables t;
        // Both cases get the same five-cell rows, so the header alone decides. With "hp" as the
        // last header there is no price column beside it, and the pair is left out even though the
        // rows have numbers there.
        t.Add("Parameters", c.header + "\n0,1,10,5,20\n1,2.5,30,7,40\n2,4,99,9,99");
        gp.LoadData(t.Map());
        ASSERT_EQ(gp.parameters.size(), c.keys.size()) << c.header;
        for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(gp.parameters[i].key, c.keys[i]);
        const auto& damage = gp.parameters[0];
        EXPECT_EQ(*damage.values, (std::vector<float>{1, 2.5f, 4}));
        EXPECT_EQ(*damage.cost, (std::vector<int32_t>{10, 30, 99}));
        EXPECT_EQ(damage.level, 0);
        // The current value starts as the entry for level 0, here 1.
        EXPECT_FLOAT_EQ(damage.currentValue, 1);
    }
}

TEST(GlobalParametersTest, BadTablesFailWithWhereTheyFail) {
    struct Case {
        std::string csv;
        std::string fragment;
    };
    // Rows and columns in the message count from zero with the header as row 0, so the first data
    // line is row 1. The third case has no price cell, and the error points at the place where it
    // should be.
    for (const auto& c : std::vector<Case>{
             {"l,damage,p\n0,1x,10", "row 1, column 1"},
             {"l,damage,p\n0,1,ten", "row 1, column 2"},
             {"l,damage,p\n0,1", "row 1, column 2"},
         }) {
        game::GlobalParameters gp;
        Tables t;
        t.Add("Parameters", c.csv);
        try {
            gp.LoadData(t.Map());
            // Reached only when the load did not throw.
            ADD_FAILURE() << c.csv;
        } catch (const engine::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Parameters"), std::string::npos) << e.what();
        }
    }
    game::GlobalParameters gp;
    // An empty map has no "Parameters" sheet, which is a different error from a bad cell.
    EXPECT_THROW(gp.LoadData(Tables().Map()), engine::KeyNotFoundError);
}

TEST(ParameterTest, LastLevelHasNoNextUpgrade) {
    game::Parameter p(std::make_shared<std::vector<float>>(std::vector<float>{0, 2, 5}), 0,
                      std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{10, 20, 30}),
                      "damage");
    std::vector<float> seen;
    int owner = 0;
    // Records what subscribers are told: the new value, not the difference.
    p.OnUpgrade.Add(&owner, "s", [&](float v) { seen.push_back(v); });
    // Level 0 to 1 gives 2 - 0 = 2. The two upgrades then report 2 and 5. At level 2 there is
    // nothing above, so the difference is 0 and a third call returns false with no report.
    EXPECT_FLOAT_EQ(p.GetDifference(), 2);
    EXPECT_TRUE(p.Upgrade());
    EXPECT_TRUE(p.Upgrade());
    EXPECT_EQ(p.level, 2);
    EXPECT_FLOAT_EQ(p.GetDifference(), 0);
    EXPECT_FALSE(p.Upgrade());
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(seen, (std::vector<float>{2, 5}));
    game::Parameter copy(p);
    EXPECT_EQ(copy.level, 2);
    // Compares the shared pointers and not the numbers, so both objects must hold the same list.
    EXPECT_EQ(copy.values, p.values) << "copies share the lists";
    // The level goes over to the copy but the subscribers don't, so upgrading a copy doesn't
    // notify the original's listeners.
    EXPECT_TRUE(copy.OnUpgrade.Empty());
}

TEST(EnemiesSOTest, ReadsRowsAndFindsTrimmedKeys) {
    game::EnemiesSO so;
    Tables t;
    // The second row has no notes cell and spaces around its key; it still loads.
    t.Add("Enemies", "key,hp,dmg,loot,radius,notes\nK,10,2.5,3,0.8,x\n spaced ,1,1,1,1");
    so.LoadData(t.Map());
    ASSERT_EQ(so.enemies.size(), 2u);
    // The lookup trims the key it is given but not the stored ones. "  K " finds "K", while "
    // spaced " can't be matched, since the asked key loses its spaces first.
    const auto* k = so.GetEnemy("  K ");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->key, "K");
    EXPECT_FLOAT_EQ(k->hp, 10);
    EXPECT_FLOAT_EQ(k->dmg, 2.5f);
    EXPECT_EQ(k->loot, 3);
    EXPECT_FLOAT_EQ(k->radius, 0.8f);
    engine::LogCapture log;
    EXPECT_EQ(so.GetEnemy("spaced"), nullptr) << "a stored key with spaces is never found";
    EXPECT_EQ(so.GetEnemy(""), nullptr);
    EXPECT_TRUE(log.Contains("No such enemy! spaced"));
}

TEST(LevelsSOTest, PlacesKeysOnTheGridOfTheirStageAndWorld) {
    game::LevelsSO so;
    Tables t;
    // A world takes 14 rows and a stage 10 columns. Row 16, column 23 is therefore world 1, stage
    // 2, at cell x = 3, y = 2. Row 14 is the first row of world 1, which is skipped, so y starts
    // at 1 for units.
    t.Add("Levels", LevelsCsv({{{16, 23}, "K"},
                               {{14, 5}, "ignored"},
                               {{1, 0}, "a"},
                               {{1, 9}, "b"},
                               {{13, 99}, "z"}}));
    so.LoadData(t.Map());
    ASSERT_EQ(so.stagesEntries.size(), 3u);
    const auto& w1s2 = so.GetLevels(1)[2].unitsToSpawn;
    ASSERT_EQ(w1s2.size(), 1u);
    EXPECT_EQ(w1s2[0].key, "K");
    EXPECT_EQ(w1s2[0].position, (game::GridCell{3, 2}));
    const auto& w0s0 = so.GetLevels(0)[0].unitsToSpawn;
    ASSERT_EQ(w0s0.size(), 2u);
    // Units keep reading order along the row: "a" at column 0 comes before "b" at column 9.
    EXPECT_EQ(w0s0[1].position, (game::GridCell{9, 1}));
    EXPECT_EQ(so.GetLevels(0)[9].unitsToSpawn.back().position, (game::GridCell{9, 13}));
    // A stage without units is still there, with an empty list.
    EXPECT_TRUE(so.GetLevels(2)[5].unitsToSpawn.empty());
    for (int w = 0; w < 3; ++w)
        for (const auto& level : so.GetLevels(w))
            for (const auto& u : level.unitsToSpawn)
                EXPECT_NE(u.key, "ignored") << "row 14 is never read";
    EXPECT_THROW(so.GetLevels(3), engine::IndexOutOfRangeError);
    EXPECT_THROW(so.GetLevels(-1), engine::IndexOutOfRangeError);
}

TEST(LevelsSOTest, ShortTableFailsWithAnIndexError) {
    game::LevelsSO so;
    Tables t;
    // Thirty rows end inside the third world, which needs rows 28 to 41.
    t.Add("Levels", LevelsCsv({}, 30));
    EXPECT_THROW(so.LoadData(t.Map()), engine::IndexOutOfRangeError);
}

TEST(UpgradesSOTest, LooksUpTrimmedParameterKeys) {
    game::GlobalParameters gp;
    game::UpgradesSO so;
    // Set before the load, because the upgrade rows look their parameters up while loading.
    so.globalParameters = &gp;
    Tables t;
    t.Add("Parameters", "l,damage,p\n0,1,10\n1,2,20");
    t.Add("Upgrades", "name,key\nupgrade_damage,damage \nupgrade_unknown,nothing");
    // The parameters must be loaded first, or no upgrade row would find its key.
    gp.LoadData(t.Map());
    so.LoadData(t.Map());
    ASSERT_EQ(so.upgrades.size(), 2u);
    EXPECT_EQ(so.upgrades[0].Name, "upgrade_damage");
    ASSERT_TRUE(so.upgrades[0].parameter);
    EXPECT_EQ(so.upgrades[0].parameter->key, "damage");
    // An unknown key keeps the row and leaves its parameter empty instead of failing the load.
    EXPECT_FALSE(so.upgrades[1].parameter);
}
