// Checks the shipped content tables (assets/tables) against the designer's invariants: the
// stage layouts name real units, every world has its own enemies and one boss at its end,
// the barracks and upgrades are shaped so that every purchase exists and pays, and every
// text of the interface has its three translations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "game/data/GameData.h"
#include "vorn/tables/Table.h"

namespace {

// The loops index the loaded tables with these counts, so a world or stage added to the tables
// needs them raised too.
constexpr int kWorlds = 3;
constexpr int kStages = 10;
constexpr int kMaxOrcs = 15;  // a barrack's most orcs
// The wave interval before any upgrade, from which the spawnRate values are subtracted below.
constexpr float kWaveInterval = 20;

// Each key is looked up twice: as a unit for the orc's stats and as a global parameter for the
// prices.
const std::vector<std::string> kBarracks = {"orc_warrior", "orc_archer", "orc_brute"};
const std::vector<std::string> kUpgradeKeys = {"spawnRate", "damage", "hp", "speed", "lootAdded"};

std::filesystem::path TablesDir() {
    return engine::AssetsDirectory() / "tables";
}

bool IsBoss(const std::string& key) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "boss_x" passes and "big_boss_x" does not.
    return key.rfind("boss_", 0) == 0;
}

// Loads the tables once for the whole suite and shares them through a static pointer. The tests
// only read them, so their order doesn't matter.
class ContentTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        data = new game::GameData();
        data->LoadFromDirectory(TablesDir());
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }

    // Returns the first unit with exactly this key, or null. The pointer leads into the shared
    // data and holds until the suite is torn down. Callers assert on null before reading through
    // it.
    static const game::UnitData* Unit(const std::string& key) {
        for (const auto& u : data->enemies.enemies)
            if (u.key == key) return &u;
        return nullptr;
    }
    // Same lookup for global parameters, with null for an unknown key. Barracks keep their prices
    // in values, upgrades keep effects in values and prices in cost.
    static const game::Parameter* Param(const std::string& key) {
        for (const auto& p : data->globalParameters.parameters)
            if (p.key == key) return &p;
        return nullptr;
    }
    // The keys placed on every stage of world w, stage by stage.
    static std::vector<std::vector<std::string>> Placed(int w) {
        std::vector<std::vector<std::string>> stages;
        for (const auto& level : data->levels.GetLevels(w)) {
            // The list is added before the units are read, so an empty stage still takes its place
            // and the index stays the stage number.
            stages.emplace_back();
            for (const auto& e : level.unitsToSpawn) stages.back().push_back(e.key);
        }
        return stages;
    }

    static game::GameData* data;
};
game::GameData* ContentTest::data = nullptr;

TEST_F(ContentTest, EveryPlacedKeyIsAUnitAndNoStageIsEmpty) {
    for (int w = 0; w < kWorlds; ++w) {
        const auto stages = Placed(w);
        // Must stop the test on failure, because the loop below indexes stages up to kStages.
        ASSERT_EQ(stages.size(), size_t(kStages)) << "world " << w;
        for (int j = 0; j < kStages; ++j) {
            // An empty stage is never cleared: the world would stop there.
            EXPECT_FALSE(stages[j].empty()) << "world " << w << " stage " << j;
            for (const auto& key : stages[j]) {
                // A key missing here would name an enemy with no stats to spawn it from.
                EXPECT_NE(Unit(key), nullptr) << "world " << w << " stage " << j << ": " << key;
                EXPECT_EQ(key.rfind("orc_", 0), std::string::npos)
                    << "an orc kind placed as an enemy: " << key;
            }
        }
    }
}

TEST_F(ContentTest, EachWorldHasThreeKindsOfItsOwnAndOneBossOnItsLastStage) {
    // The kinds of all worlds are gathered first, since whether a kind belongs to one world alone
    // can be told only once the others are known.
    std::vector<std::set<std::string>> kinds(kWorlds);
    std::set<std::string> bosses;
    for (int w = 0; w < kWorlds; ++w) {
        const auto stages = Placed(w);
        for (int j = 0; j < kStages; ++j) {
            int stageBosses = 0;
            for (const auto& key : stages[j]) {
                if (IsBoss(key)) {
                    ++stageBosses;
                    bosses.insert(key);
                } else {
                    kinds[w].insert(key);
                }
            }
            // Stages 0 to 8 must have no boss and stage 9 exactly one. Two bosses on the last
            // stage fail just as none does.
            EXPECT_EQ(stageBosses, j == kStages - 1 ? 1 : 0) << "world " << w << " stage " << j;
        }
    }
    // The set drops repeats, so one boss used in two worlds leaves 2 keys instead of 3.
    EXPECT_EQ(bosses.size(), size_t(kWorlds)) << "every world needs a boss of its own";
    for (int w = 0; w < kWorlds; ++w) {
        int own = 0;
        for (const auto& key : kinds[w]) {
            bool elsewhere = false;
            for (int o = 0; o < kWorlds; ++o)
                if (o != w && kinds[o].count(key)) elsewhere = true;
            // Adds 1 for a kind found in no other world. With {a, b, c, d} here and d also
            // elsewhere, own is 3 and the world passes.
            own += !elsewhere;
        }
        EXPECT_GE(own, 3) << "world " << w;
    }
}

TEST_F(ContentTest, BossesOutclassTheirWorlds) {
    for (int w = 0; w < kWorlds; ++w) {
        const auto stages = Placed(w);
        const game::UnitData* boss = nullptr;
        // Holds the highest hit points among the world's ordinary enemies; the boss is kept apart
        // so that it isn't compared with itself.
        float strongest = 0;
        for (const auto& stage : stages)
            for (const auto& key : stage) {
                const auto* u = Unit(key);
                ASSERT_NE(u, nullptr) << key;
                if (IsBoss(key))
                    boss = u;
                else
                    strongest = std::max(strongest, u->hp);
            }
        ASSERT_NE(boss, nullptr) << "world " << w;
        // With a strongest enemy of 20 hit points, a boss of 100 still fails, as the comparison is
        // strict.
        EXPECT_GT(boss->hp, 5 * strongest) << boss->key;
        EXPECT_GT(boss->loot, 0) << boss->key;
    }
}

TEST_F(ContentTest, BarracksHaveAnOrcKindAndARisingPriceForEveryPurchase) {
    for (const auto& key : kBarracks) {
        const auto* orc = Unit(key);
        ASSERT_NE(orc, nullptr) << key;
        EXPECT_GT(orc->hp, 0) << key;
        EXPECT_GT(orc->dmg, 0) << key;
        const auto* p = Param(key);
        ASSERT_NE(p, nullptr) << key;
        // For a barrack the values column is the price list, indexed by level.
        const auto& prices = *p->values;
        // Sixteen entries at least, for levels 0 to 15.
        ASSERT_GE(prices.size(), size_t(kMaxOrcs + 1)) << key;
        EXPECT_GT(prices[0], 0) << key;
        for (size_t l = 1; l < prices.size(); ++l)
            EXPECT_GT(prices[l], prices[l - 1]) << key << " level " << l;
    }
}

// The warrior has to come close and the archer has to outrange it; the gap between the two limits
// keeps the roles apart.
TEST_F(ContentTest, OrcReachesFitTheirRoles) {
    ASSERT_NE(Unit("orc_warrior"), nullptr);
    ASSERT_NE(Unit("orc_archer"), nullptr);
    EXPECT_LE(Unit("orc_warrior")->radius, 0.45f);
    EXPECT_GT(Unit("orc_archer")->radius, 0.5f);
}

// An idle enemy keeps its collider off until an orc comes within twice its reach; an
// archer standing at its own reach must be inside that, or it shoots at nothing forever.
TEST_F(ContentTest, ArchersStandCloseEnoughToWakeTheEnemiesTheyShoot) {
    const auto* archer = Unit("orc_archer");
    ASSERT_NE(archer, nullptr);
    for (const auto& u : data->enemies.enemies) {
        // Orcs are not targets here, and bosses are left out of the rule.
        if (u.key.rfind("orc_", 0) == 0 || IsBoss(u.key)) continue;
        // An archer with a reach of 0.8 needs enemies with a reach of at least 0.4. Raising the
        // archer's radius can therefore break enemies whose rows weren't touched.
        EXPECT_GE(2 * u.radius, archer->radius) << u.key;
    }
}

TEST_F(ContentTest, UpgradesStartAtNothingAndEveryLevelGivesMoreForMore) {
    for (const auto& key : kUpgradeKeys) {
        const auto* p = Param(key);
        ASSERT_NE(p, nullptr) << key;
        const auto& values = *p->values;
        const auto& cost = *p->cost;
        // One level above the start is the least that gives something to buy. It also keeps
        // values[0] and the last index valid.
        ASSERT_GE(values.size(), 2u) << key;
        EXPECT_EQ(values[0], 0) << key;
        const size_t last = values.size() - 1;
        for (size_t l = 1; l <= last; ++l) {
            // spawnRate holds what each upgrade takes off; the others a growing total.
            if (key == "spawnRate") {
                EXPECT_GT(values[l], 0) << key << " level " << l;
            } else {
                EXPECT_GT(values[l], values[l - 1]) << key << " level " << l;
            }
        }
        // cost[l] belongs to the step from level l to l + 1. The last level has no next step, so
        // its cost is not checked.
        for (size_t l = 0; l < last; ++l) {
            EXPECT_GT(cost[l], 0) << key << " level " << l;
            if (l > 0) {
                EXPECT_GT(cost[l], cost[l - 1]) << key << " level " << l;
            }
        }
    }
}

TEST_F(ContentTest, EveryWaveRateUpgradeLeavesAWaveInterval) {
    const auto* p = Param("spawnRate");
    ASSERT_NE(p, nullptr);
    const auto& values = *p->values;
    // Skips level 0, which takes nothing off, and sums the rest. The float start value matters: an
    // integer 0 would cut the fraction off after each addition. Five upgrades of 3 would take 15
    // and leave 5 of the 20.
    const float taken = std::accumulate(values.begin() + 1, values.end(), 0.0f);
    EXPECT_GT(kWaveInterval - taken, 2.0f);
}

// Works one way: rows may name further parameters, but no key of kUpgradeKeys may lack a row. The
// assert comes before the optional is read.
TEST_F(ContentTest, UpgradeRowsNameExistingParameters) {
    std::set<std::string> named;
    for (const auto& row : data->upgrades.upgrades) {
        ASSERT_TRUE(row.parameter.has_value()) << row.Name;
        named.insert(row.parameter->key);
    }
    for (const auto& key : kUpgradeKeys) EXPECT_TRUE(named.count(key)) << key;
}

// The "localization_main" sheet: rows 0 and 1 are headers, then key, ru, en, tr.
class LocalizationContentTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Binary mode keeps carriage returns as they stand in the file, so the check for them
        // below sees the real bytes.
        std::ifstream in(TablesDir() / "localization_main.csv", std::ios::binary);
        ASSERT_TRUE(in);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string csv = text.str();
        table = new Vorn::Table("localization_main", "", "");
        table->SetCsv(csv);
    }
    static void TearDownTestSuite() {
        delete table;
        table = nullptr;
    }
    static std::set<std::string> Keys() {
        std::set<std::string> keys;
        // rows() serves as the index of the last row, so the loop includes it; r < rows() would
        // leave the last text out.
        for (int r = 2; r <= table->rows(); ++r) keys.insert(table->Get(r, 0));
        return keys;
    }
    static Vorn::Table* table;
};
Vorn::Table* LocalizationContentTest::table = nullptr;

TEST_F(LocalizationContentTest, EveryKeyIsUniqueAndHasThreeTexts) {
    // Asks for at least one text row after the two headers; otherwise the loop would pass without
    // checking anything.
    ASSERT_GE(table->rows(), 2);
    std::set<std::string> seen;
    for (int r = 2; r <= table->rows(); ++r) {
        // Stops before a short row is read at columns 1 to 3.
        ASSERT_GE(table->RowLength(r), 4) << "row " << r;
        const std::string& key = table->Get(r, 0);
        EXPECT_FALSE(key.empty()) << "row " << r;
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        for (int c = 1; c <= 3; ++c) {
            const std::string& text = table->Get(r, c);
            EXPECT_FALSE(text.empty()) << key << " column " << c;
            // A carriage return left at the end of a line would become part of the last column's
            // text.
            EXPECT_EQ(text.find('\r'), std::string::npos) << key << " column " << c;
        }
    }
}

TEST_F(LocalizationContentTest, EveryUnitAndUpgradeHasAName) {
    const auto keys = Keys();
    // This fixture holds only the text sheet, so the units and upgrades are loaded here
    // separately.
    game::GameData data;
    data.LoadFromDirectory(TablesDir());
    for (const auto& u : data.enemies.enemies) EXPECT_TRUE(keys.count(u.key)) << u.key;
    for (const auto& row : data.upgrades.upgrades) {
        EXPECT_TRUE(keys.count(row.Name)) << row.Name;
        // An upgrade needs two texts: a row named "x" requires both "x" and "x_desc".
        EXPECT_TRUE(keys.count(row.Name + "_desc")) << row.Name;
    }
    // Keys that come from no table row and so have to be listed by hand.
    for (const char* key : {"max", "portal_open", "boss_defeated_title", "boss_defeated_text",
                            "next_world", "world_label", "stage_label", "boot_loading"})
        EXPECT_TRUE(keys.count(key)) << key;
}

TEST_F(LocalizationContentTest, WorldAndStageLabelsCarryTheirTokens) {
    for (int r = 2; r <= table->rows(); ++r) {
        const std::string& key = table->Get(r, 0);
        // Picks the placeholder the label must contain, or null for the other keys, which are
        // skipped. A missing label isn't noticed here; the fixed list in the test above catches
        // that.
        const char* token = key == "world_label"   ? "{world}"
                            : key == "stage_label" ? "{stage}"
                                                   : nullptr;
        if (!token) continue;
        for (int c = 1; c <= 3; ++c)
            EXPECT_NE(table->Get(r, c).find(token), std::string::npos) << key << " column " << c;
    }
}

}  // namespace
