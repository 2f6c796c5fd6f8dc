/*
 * Checks the sparks, numbers and coins that blows in a battle put on screen. The fixture joins a
 * camera, a canvas and the feedback component; the tests then hurt units directly and count the
 * active effects, running frames to let them fade or land. The limits and durations are read from
 * the component, so tuning most of them needs no change here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/world/BattleFeedback.h"
#include "support/BattleFixture.h"

namespace {

class BattleFeedbackTest : public testing_support::BattleFixture {
protected:
    BattleFeedbackTest() {
        engine::Screen::SetSize(720, 1280);
        auto& cameraObject = Make("Camera");
        camera = &cameraObject.AddComponent<engine::Camera>(2.0f);  // shows x and y in ±2 or so
        auto& canvasObject = Make("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        auto& overlayObject = Make("Overlay", &canvasObject);
        auto& overlay = engine::RectTransform::Of(overlayObject);
        // Stretched anchors with no extra size make the overlay cover the whole canvas.
        overlay.SetAnchors({0, 0}, {1, 1});
        overlay.sizeDelta({0, 0});
        auto& target = engine::RectTransform::Of(Make("MoneyCoin", &canvasObject));
        feedback = &overlayObject.AddComponent<game::BattleFeedback>();
        feedback->camera = camera;
        feedback->worldParent = &Make("Sparks");
        feedback->overlay = &overlay;
        feedback->coinTarget = &target;
        Frames(1);
    }

    engine::Camera* camera = nullptr;
    game::BattleFeedback* feedback = nullptr;
};

TEST_F(BattleFeedbackTest, HitsInViewShowSparksAndNumbersWithinTheirCapsAndThenFade) {
    // Goblins far enough apart on screen that their numbers stay apart.
    std::vector<game::Unit*> goblins;
    for (int i = 0; i < 5; ++i)
        goblins.push_back(Foe("goblin", {-1.6f + 0.8f * float(i), 0}, Wake::Still));
    // Ten blows land before a frame runs, so the limit per frame is what holds the counts down.
    for (game::Unit* g : goblins)
        for (int i = 0; i < 2; ++i) g->TakeDamage(0.1f);
    EXPECT_EQ(feedback->ActiveSparks(), feedback->sparksPerFrame) << "a few a frame, not all";
    EXPECT_EQ(feedback->ActiveNumbers(), feedback->numbersPerFrame);
    EXPECT_EQ(feedback->ActiveCoins(), 0) << "no kill, no coin";
    // Small blows over twenty frames put pressure on the pools, whose sizes are a separate limit
    // from the one per frame.
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        for (game::Unit* g : goblins) g->TakeDamage(0.01f);
    }
    EXPECT_LE(feedback->ActiveSparks(), feedback->sparks) << "the pool bounds them";
    EXPECT_LE(feedback->ActiveNumbers(), feedback->numbers);
    Frames(60);
    EXPECT_EQ(feedback->ActiveSparks(), 0);
    EXPECT_EQ(feedback->ActiveNumbers(), 0);
}

// A melee's blows on one enemy add up in one number instead of stacking into a cluster; a
// blow on another enemy away from it, or one after the moment has passed, has its own.
TEST_F(BattleFeedbackTest, BlowsCloseInTimeAndPlaceAddUpInOneNumber) {
    game::Unit* boss = Foe("boss_goblin_king", {0, 1}, Wake::Still);
    // Enough health to outlast the blows. A float near 1e9 moves in steps of 64, so the expected
    // sum has to come from the blows and not from the health lost.
    boss->MaxHP = boss->CurrentHP = 1e9f;
    for (float blow : {68.0f, 75.0f, 75.0f}) boss->TakeDamage(blow);
    Frames(2);
    boss->TakeDamage(12);  // still within the moment, next to where the number rose
    // 68 + 75 + 75 + 12 = 230, though two frames passed before the last blow.
    EXPECT_EQ(feedback->NumberTexts(), (std::vector<std::string>{"-230"}));
    game::Unit* far = Foe("goblin", {0.9f, 1.2f}, Wake::Still);
    far->TakeDamage(5);
    EXPECT_EQ(feedback->ActiveNumbers(), 2) << "another enemy, away from the first";
    // Seconds turned into frames at 60 a second, with two more to get past the edge of the merging
    // time.
    Frames(int(feedback->mergeSeconds * 60) + 2);
    boss->TakeDamage(40);
    std::vector<std::string> texts = feedback->NumberTexts();
    // Sorted as text, so the check does not depend on the order of the numbers; "-230" comes
    // before "-40" because 2 is below 4.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"-230", "-40", "-5"})) << "a new moment";
}

TEST_F(BattleFeedbackTest, AKillInViewSendsACoinAndOrcsHurtShowNoNumbers) {
    // An orc's wound gives a spark but no number.
    game::Unit* orc = Orc("orc_warrior", {0.5f, 0});
    orc->TakeDamage(1);
    EXPECT_EQ(feedback->ActiveSparks(), 1);
    EXPECT_EQ(feedback->ActiveNumbers(), 0) << "numbers are the horde's blows";
    game::Unit* goblin = Foe("goblin", {-0.5f, 0}, Wake::Still);
    goblin->TakeDamage(1000);
    EXPECT_FALSE(goblin->IsAlive);
    EXPECT_EQ(feedback->ActiveCoins(), 1);
    Frames(int(feedback->coinFlight * 60) + 2);
    EXPECT_EQ(feedback->ActiveCoins(), 0) << "the coin has reached the money";
}

TEST_F(BattleFeedbackTest, HitsOutOfViewShowNothing) {
    // A killing blow would earn a spark, a number and a coin in view, so the sum of zero covers
    // the three kinds at once.
    game::Unit* goblin = Foe("goblin", {30, 0}, Wake::Still);
    goblin->TakeDamage(1000);
    EXPECT_EQ(feedback->ActiveSparks() + feedback->ActiveNumbers() + feedback->ActiveCoins(), 0);
}

TEST_F(BattleFeedbackTest, TheBattleDrawsTheSameRandomNumbersWithOrWithoutIt) {
    game::Unit* goblin = Foe("goblin", {0, 0}, Wake::Still);
    // After the same seed, the first draw must match whether or not effects ran in between. One
    // draw by the effects from the shared generator would shift it.
    engine::Random::Seed(11);
    for (int i = 0; i < 5; ++i) goblin->TakeDamage(0.5f);
    Frames(3);
    const uint64_t withEffects = engine::Random::Next();
    // Without sparks on screen the comparison would prove nothing.
    ASSERT_GT(feedback->ActiveSparks(), 0);
    engine::Random::Seed(11);
    const uint64_t plain = engine::Random::Next();
    EXPECT_EQ(withEffects, plain) << "the effects keep to their own generator";
}

}  // namespace
