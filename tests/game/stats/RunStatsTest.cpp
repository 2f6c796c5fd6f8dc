// The run's statistics count what the game announces: purchases, stages and worlds cleared.
#include <gtest/gtest.h>

#include "game/battle/Unit.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/stats/RunStats.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"
#include "vorn/saves/Saves.h"

namespace {

using game::RunStats;
using game::StageSpawner;

class RunStatsTest : public testing_support::GameSceneFixture {
protected:
    // Kills the living enemies of the stage that is current at the time of the call, then runs a
    // frame so the game can react. The index is read afresh, so a second call clears the next
    // stage.
    void ClearCurrentStage() {
        StageSpawner* world = StageSpawner::instance;
        for (const auto& h : world->currentStages[size_t(world->currentStageIndex)]->GetEnemies())
            if (game::Unit* u = h.Get(); u && u->IsAlive) u->TakeDamage(1e9f);
        Frames(1);
    }
    // Presses the button inside the damage row. A failed assertion here ends this helper, not the
    // test that called it.
    void BuyDamage() {
        engine::SceneObject* row = engine.Find("UpgradeRow_damage");
        ASSERT_NE(row, nullptr);
        row->Find("Buy")->GetComponent<engine::Button>()->Press();
        Frames(1);
    }
};

TEST_F(RunStatsTest, CountsOnlyThePurchasesPaidFor) {
    Play(false);
    RunStats& stats = *RunStats::instance;
    Press("BuyOrc_orc_warrior");
    EXPECT_EQ(stats.orcsBought, 1);
    Press("UpgradesButton");
    BuyDamage();
    EXPECT_EQ(stats.upgradesBought, 1);
    // With no money both presses below must be refused, so each count stays at the 1 reached by
    // the paid purchase.
    Vorn::Saves::Int["money"].Value(0);
    BuyDamage();
    Press("CloseUpgrades");
    Press("BuyOrc_orc_warrior");
    EXPECT_EQ(stats.orcsBought, 1);
    EXPECT_EQ(stats.upgradesBought, 1);
}

TEST_F(RunStatsTest, RecordsEachStageWhereItWasClearedAndTheWorldsEnd) {
    // Index 8 is one before the world's last stage, so two clears cover both an ordinary stage and
    // the end of the world.
    prefs.SetString("data", "money: 500 | stage: 0 | currentStageIndex: 8 | \n\n\n");
    Play(false);
    RunStats& stats = *RunStats::instance;
    ClearCurrentStage();
    ClearCurrentStage();
    ASSERT_EQ(stats.stages.size(), 2u);
    EXPECT_EQ(stats.stages[0].stage, 8);
    EXPECT_EQ(stats.stages[1].stage, 9) << "recorded before the saved progress moves on";
    EXPECT_EQ(stats.stages[1].world, 0);
    EXPECT_EQ(stats.worldsCleared, 1);
}

}  // namespace
