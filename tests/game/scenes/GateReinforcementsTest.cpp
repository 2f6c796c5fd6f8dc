// The orcs that reach the portal come onto the field inside the gate as the game draws it: at
// the start of a world, in a world resumed further on, while that world goes on, and in the
// next world.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ShapeArt.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/Unit.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/world/OrcMover.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"

namespace {

class GateReinforcementsTest : public testing_support::GameSceneFixture {
protected:
    // Sends `count` orcs through the portal and expects each inside the gate drawn now.
    void ExpectReinforcementsInsideTheGate(int count) {
        auto* gate = engine.Find("Gate");
        ASSERT_NE(gate, nullptr);
        const auto& art =
            engine::ShapeArt::Get(gate->GetComponent<engine::SpriteRenderer>()->sprite.name);
        const engine::Vec2 centre = gate->Position(), half = art.size / 2;
        auto* registry = game::BattleManager::Instance();
        const game::UnitData* orc = data.enemies.GetEnemy("orc_warrior");
        ASSERT_NE(orc, nullptr);
        for (int i = 0; i < count; ++i) {
            const size_t before = registry->GetAllies().size();
            game::OrcMover::onEndMove.Invoke(*orc);
            ASSERT_EQ(registry->GetAllies().size(), before + 1);
            const engine::Vec2 at = registry->GetAllies().back()->Object().Position();
            EXPECT_GE(at.x, centre.x - half.x);
            EXPECT_LE(at.x, centre.x + half.x);
            EXPECT_GE(at.y, centre.y - half.y);
            EXPECT_LE(at.y, centre.y + half.y);
        }
    }
    void ClearCurrentStage() {
        auto* world = game::StageSpawner::instance;
        for (const auto& h : world->currentStages[size_t(world->currentStageIndex)]->GetEnemies())
            if (game::Unit* u = h.Get(); u && u->IsAlive) u->TakeDamage(1e12f);
        Frames(2);
    }
    // How far the gate's right edge is from the left end of stage `stage` (0: it stands
    // just before it).
    float GateToStage(int stage) {
        const auto* world = game::StageSpawner::instance;
        auto* gate = engine.Find("Gate");
        const float gateRight =
            gate->Position().x +
            engine::ShapeArt::Get(gate->GetComponent<engine::SpriteRenderer>()->sprite.name)
                    .size.x /
                2;
        const auto* s = world->currentStages[size_t(stage)];
        return gateRight - (s->Object().Position().x -
                            engine::ShapeArt::Get(s->spriteRenderer->sprite.name).size.x / 2);
    }
    void Check(int resumedAt) {
        prefs.SetString("data", "money: 500 | stage: 0 | currentStageIndex: " +
                                    std::to_string(resumedAt) + " | \n\n\n");
        Play(false);
        auto* world = game::StageSpawner::instance;
        ASSERT_NE(world, nullptr);
        ASSERT_EQ(world->currentStageIndex, resumedAt);
        auto* window = engine.Find("BossDefeatedWindow");
        ASSERT_NE(window, nullptr);
        EXPECT_NEAR(GateToStage(resumedAt), 0, 1e-4f);
        ExpectReinforcementsInsideTheGate(10);
        // Two stages on, the gate stays where the world let the orcs in, and so do they.
        ClearCurrentStage();
        ClearCurrentStage();
        ASSERT_EQ(world->currentStageIndex, resumedAt + 2);
        EXPECT_NEAR(GateToStage(resumedAt), 0, 1e-4f);
        ExpectReinforcementsInsideTheGate(10);
        // The next world lets them in at its first stage again.
        for (int i = 0; i < 10 && !window->ActiveSelf(); ++i) ClearCurrentStage();
        ASSERT_TRUE(window->ActiveSelf());
        Press("NextWorldButton");
        EXPECT_EQ(world->currentStageIndex, 0);
        EXPECT_NEAR(GateToStage(0), 0, 1e-4f);
        ExpectReinforcementsInsideTheGate(10);
    }
};

TEST_F(GateReinforcementsTest, AtTheFirstStage) {
    Check(0);
}

TEST_F(GateReinforcementsTest, InAWorldResumedAtTheFifthStage) {
    Check(4);
}

}  // namespace
