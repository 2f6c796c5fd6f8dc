#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ShapeArt.h"
#include "game/world/BattleField.h"
#include "support/BattleFixture.h"

using game::BattleField;
using game::Unit;
using testing_support::BattleFixture;

namespace {

class FieldBandTest : public BattleFixture {};

TEST(BattleFieldTest, IsTheStagesGroundAsDrawn) {
    for (const char* stage : {"stage_forest", "stage_crypt", "stage_wastes"})
        EXPECT_FLOAT_EQ(engine::ShapeArt::Get(stage).size.y, BattleField::kGroundHeight) << stage;
}

struct EdgeCase {
    const char* name;
    float bossY, orcY, edge;
};

class KnockbackAtTheEdge : public FieldBandTest, public ::testing::WithParamInterface<EdgeCase> {};

// The boss's swing throws an orc standing between it and the edge out over the edge; the orc
// lands on it.
TEST_P(KnockbackAtTheEdge, LandsOnTheEdge) {
    const EdgeCase& c = GetParam();
    Unit* boss = Foe("boss_goblin_king", {0, c.bossY}, Wake::Still);
    Unit* orc = Orc("orc_warrior", {0, c.orcY});
    spawner->StopAllRoutines();
    orc->StopMovement();
    boss->ChangeState(boss->attackState.get());
    boss->StopAllRoutines();
    boss->PerformAttack();
    ASSERT_TRUE(orc->IsAlive);
    Frames(30);
    EXPECT_FLOAT_EQ(orc->WorldPosition().y, c.edge);
}

INSTANTIATE_TEST_SUITE_P(Edges, KnockbackAtTheEdge,
                         ::testing::Values(EdgeCase{"Top", BattleField::kTop - 0.4f,
                                                    BattleField::kTop - 0.1f, BattleField::kTop},
                                           EdgeCase{"Bottom", BattleField::kBottom + 0.4f,
                                                    BattleField::kBottom + 0.1f,
                                                    BattleField::kBottom}),
                         [](const auto& info) { return std::string(info.param.name); });

// What drove a long fight off the field: a crowd of orcs shoving one boss that will not die,
// from below, for minutes, every swing and knockback included.
TEST_F(FieldBandTest, ACrowdShovingABossForMinutesStaysOnTheField) {
    Unit* boss = Foe("boss_goblin_king", {0, 3.5f});
    boss->MaxHP = boss->CurrentHP = 1e9f;
    std::vector<Unit*> all{boss};
    for (int i = 0; i < 120; ++i)
        all.push_back(Orc(i % 3 ? "orc_warrior" : "orc_archer",
                          {-2.0f + 0.2f * float(i % 20), 0.8f + 0.25f * float(i / 20)}));
    float low = 1e9f, high = -1e9f;
    for (int second = 0; second < 180; ++second) {
        Frames(60);
        for (Unit* u : all) {
            if (!u->IsAlive) continue;
            low = std::min(low, u->WorldPosition().y);
            high = std::max(high, u->WorldPosition().y);
        }
        // Orcs die to the boss; new ones keep the crowd up, as the barracks would.
        for (Unit*& u : all)
            if (u != boss && !u->IsAlive) u = Orc("orc_warrior", {-2.5f, 1.0f});
    }
    ASSERT_TRUE(boss->IsAlive);
    EXPECT_GE(low, BattleField::kBottom);
    EXPECT_LE(high, BattleField::kTop);
}

}  // namespace
