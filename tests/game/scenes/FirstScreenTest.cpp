// The first picture of the game scene, drawn after its first frame: the stage bar's
// caption, the portal's hint, and a view with the orcs' gate and the first stage, at every
// screen shape from 2:1 wide to 9:21 tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/Unit.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/world/OrcMover.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"

namespace {

struct Shape {
    int width, height;
    // Whether the view is wide enough for all of the first stage's enemies beside the gate (a
    // field about as wide as it is high shows the gate and the stage's first metre).
    bool stageFits;

    friend void PrintTo(const Shape& s, std::ostream* os) {
        *os << s.width << "x" << s.height << (s.stageFits ? ", stage fits" : "");
    }
};

class FirstScreenTest : public testing_support::GameSceneFixture,
                        public testing::WithParamInterface<Shape> {
protected:
    void TearDown() override {
        engine::Screen::SetSize(720, 1280);
        GameSceneFixture::TearDown();
    }
    engine::Camera& Camera() { return *engine.Find("Main Camera")->GetComponent<engine::Camera>(); }
    // The view's left and right ends, in world x.
    std::pair<float, float> View() {
        const float x = Camera().Centre().x, half = Camera().HalfExtents().x;
        return {x - half, x + half};
    }
    void ExpectTheGateAndTheFirstStageInView() {
        const auto [left, right] = View();
        auto* gate = engine.Find("Gate");
        const float gateHalf =
            engine::ShapeArt::Get(gate->GetComponent<engine::SpriteRenderer>()->sprite.name)
                .size.x /
            2;
        EXPECT_GE(gate->Position().x - gateHalf, left) << "the whole gate";
        EXPECT_LE(gate->Position().x + gateHalf, right);
        const auto* stage = game::StageSpawner::instance->currentStages[0];
        EXPECT_LT(stage->Object().Position().x - 2.5f, right - 0.8f) << "stage 1 begins in view";
        if (!GetParam().stageFits) return;
        for (const auto& h : stage->GetEnemies()) {
            EXPECT_GT(h->Object().Position().x, left);
            EXPECT_LT(h->Object().Position().x + 0.3f, right) << "each enemy of stage 1";
        }
    }
};

TEST_P(FirstScreenTest, ShowsTheStageBarTheHintAndTheGateFromTheFirstFrame) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Play(false, 1);
    ASSERT_TRUE(engine.SceneStarted()) << "the first frame a driver shows";
    auto* caption = engine.Find("StageBar")->Find("Caption")->GetComponent<engine::Text>();
    EXPECT_EQ(caption->text(), "World 1 · Stage 1/10");
    EXPECT_EQ(engine.Find("PortalHint")->GetComponent<engine::Text>()->text(), "Hire an orc first");
    ExpectTheGateAndTheFirstStageInView();
    // With no orc on the field yet the view stays there.
    Frames(5 * 60);
    ExpectTheGateAndTheFirstStageInView();
}

// The first orcs are seen coming out of the gate; once one is past its ground the view goes to
// the fight.
TEST_P(FirstScreenTest, KeepsTheGateUntilTheFirstOrcIsPastItsGround) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Play(false);
    const game::UnitData* data = this->data.enemies.GetEnemy("orc_warrior");
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 3; ++i) game::OrcMover::onEndMove.Invoke(*data);
    Frames(1);
    ExpectTheGateAndTheFirstStageInView();
    auto* gate = engine.Find("Gate");
    auto past = [&] {
        for (const game::Unit* orc : game::BattleManager::Instance()->GetAllies())
            if (orc->Object().Position().x > gate->Position().x + 1.5f) return true;
        return false;
    };
    int frames = 0;
    for (; frames < 20 * 60 && !past(); ++frames) {
        Frames(1);
        if (frames % 30 == 0) ExpectTheGateAndTheFirstStageInView();
    }
    ASSERT_TRUE(past()) << "the orcs march out";
    Frames(3 * 60);
    // The fight: the lead orc a metre ahead, or the stage's enemies if they are nearer.
    float lead = -1e9f, enemies = 0;
    int alive = 0;
    for (const game::Unit* orc : game::BattleManager::Instance()->GetAllies())
        lead = std::max(lead, orc->Object().Position().x);
    const auto* world = game::StageSpawner::instance;
    for (const auto& h : world->currentStages[size_t(world->currentStageIndex)]->GetEnemies())
        if (const game::Unit* u = h.Get(); u && u->IsAlive) {
            enemies += u->Object().Position().x;
            ++alive;
        }
    ASSERT_GT(alive, 0);
    EXPECT_NEAR(Camera().Centre().x, std::min(enemies / float(alive), lead + 1), 0.6f)
        << "the view follows the fight";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FirstScreenTest,
                         testing::Values(Shape{1280, 640, true},   // 2:1
                                         Shape{1200, 600, true},   // 2:1, smaller
                                         Shape{1280, 720, true},   // 16:9
                                         Shape{1024, 768, false},  // 4:3
                                         Shape{1000, 1000, true},  // square
                                         Shape{720, 1280, true},   // 9:16
                                         Shape{540, 960, true},    // 9:16, smaller
                                         Shape{720, 1560, false},  // 9:19.5
                                         Shape{540, 1260, false}   // 9:21
                                         ),
                         [](const testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
