// What the drivers show of a resumed game from its first picture on: the developer button
// only in test versions, and each buy button as the balance says.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "game/economy/Barrack.h"
#include "game/economy/BuyFeedback.h"
#include "game/scenes/GameSceneFixture.h"

namespace {

class ShownFramesTest : public testing_support::GameSceneFixture,
                        public testing::WithParamInterface<bool> {};

const char* SpriteOf(const game::BuyFeedback& look, game::BuyFeedback::State state) {
    using State = game::BuyFeedback::State;
    return (state == State::Affordable     ? look.affordableSprite
            : state == State::Unaffordable ? look.unaffordableSprite
                                           : look.doneSprite)
        .c_str();
}

TEST_P(ShownFramesTest, EveryShownFrameOfAResumedGameIsSetUp) {
    const bool testVersion = GetParam();
    // Some orcs bought and too little money for the next of any kind.
    prefs.SetString("data",
                    "money: 40 | orc_warrior: 6 | orc_archer: 3 | orc_brute: 1 | stage: 1 | "
                    "currentStageIndex: 0 | \n\n\n");
    Boot(testVersion);
    int shown = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        if (!engine.SceneStarted() || !engine.Find("UpgradesButton")) continue;
        ++shown;
        SCOPED_TRACE("frame " + std::to_string(frame));
        auto* dev = engine.Find("DeveloperToolsButton");
        ASSERT_NE(dev, nullptr);
        EXPECT_EQ(dev->ActiveInHierarchy(), testVersion);
        for (const char* key : {"orc_warrior", "orc_archer", "orc_brute"}) {
            auto* button = engine.Find(std::string("BuyOrc_") + key);
            ASSERT_NE(button, nullptr) << key;
            auto* look = button->GetComponent<game::BuyFeedback>();
            auto* buy = button->GetComponent<game::BuyOrc>();
            ASSERT_TRUE(look && buy && look->image) << key;
            EXPECT_EQ(buy->Look(), game::BuyFeedback::State::Unaffordable) << key;
            EXPECT_EQ(look->image->sprite().name, SpriteOf(*look, buy->Look())) << key;
        }
    }
    EXPECT_GT(shown, 30);
}

INSTANTIATE_TEST_SUITE_P(Versions, ShownFramesTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Test" : "Release"; });

}  // namespace
