#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Body2D.h"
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

INSTANTIATE_TEST_SUITE_P(
    Edges, KnockbackAtTheEdge,
    ::testing::Values(EdgeCase{"Top", BattleField::kUnitsTop - 0.4f, BattleField::kUnitsTop - 0.1f,
                               BattleField::kUnitsTop},
                      EdgeCase{"Bottom", BattleField::kUnitsBottom + 0.4f,
                               BattleField::kUnitsBottom + 0.1f, BattleField::kUnitsBottom}),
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
    EXPECT_GE(low, BattleField::kUnitsBottom);
    EXPECT_LE(high, BattleField::kUnitsTop);
}

// The fight stays on the ground drawn for it: no unit's feet go over the forest edge above the
// stages, onto the fence below them, or past the field's two ends.
TEST_F(FieldBandTest, UnitsStayOnTheGroundFromTheGateToTheLastStage) {
    struct Push {
        engine::Vec2 at, velocity;
    };
    std::vector<std::pair<Unit*, Push>> pushed;
    for (const Push& p : {Push{{-2, 3}, {-9, 0}}, Push{{49, 3}, {9, 0}}, Push{{20, 4.4f}, {0, 9}},
                          Push{{20, 1}, {0, -9}}, Push{{0, 4}, {-9, 9}}}) {
        Unit* orc = Orc("orc_warrior", p.at);
        orc->StopAllRoutines();
        pushed.emplace_back(orc, p);
    }
    for (int frame = 0; frame < 60; ++frame) {
        for (auto& [orc, p] : pushed) orc->rb->Velocity(p.velocity);
        Frames(1);
    }
    for (auto& [orc, p] : pushed) {
        const engine::Vec2 at = orc->WorldPosition();
        EXPECT_GE(at.x, BattleField::kUnitsLeft);
        EXPECT_LE(at.x, BattleField::kUnitsRight);
        EXPECT_GE(at.y, BattleField::kUnitsBottom);
        EXPECT_LE(at.y, BattleField::kUnitsTop);
    }
    EXPECT_FLOAT_EQ(pushed[1].first->WorldPosition().x, BattleField::kUnitsRight);
    EXPECT_FLOAT_EQ(pushed[4].first->WorldPosition().x, BattleField::kUnitsLeft);
}

}  // namespace
