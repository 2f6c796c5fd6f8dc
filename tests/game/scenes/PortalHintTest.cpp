// The hint under the portal tells a new player what to do first.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSceneFixture.h"

namespace {

class PortalHintTest : public testing_support::GameSceneFixture {
protected:
    engine::SceneObject& Hint() { return *engine.Find("PortalHint"); }
    std::string HintText() { return Hint().GetComponent<engine::Text>()->text(); }
};

TEST_F(PortalHintTest, AsksForAnOrcThenForThePortalAndGoesOnceItIsOpen) {
    Play(false);
    EXPECT_EQ(HintText(), "Hire an orc first");
    // This tap comes before any purchase, so the hint has to survive it. The same tap after buying
    // an orc hides the hint, which shows that the purchase made the difference and not the number
    // of taps.
    Press("PortalButton");
    EXPECT_TRUE(Hint().ActiveInHierarchy()) << "no orc: the tap opened nothing";
    Press("BuyOrc_orc_warrior");
    EXPECT_EQ(HintText(), "Open portal");
    Press("PortalButton");
    EXPECT_FALSE(Hint().ActiveInHierarchy());
}

}  // namespace

namespace {

// A game resumed with orcs in the barracks starts with the portal closed and its walkers
// waiting: a halo beats behind the portal until it is opened.
TEST_F(PortalHintTest, AResumedGamePointsAtTheClosedPortalUntilItIsOpened) {
    prefs.SetString("data", "money: 500 | orc_warrior: 5 | orc_archer: 2 | \n\n\n");
    Play(false);
    engine::SceneObject* glow = engine.Find("PortalGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->ActiveInHierarchy());
    EXPECT_EQ(HintText(), "Open portal");
    std::vector<float> scales;
    for (int i = 0; i < 8; ++i) {
        Frames(9);
        scales.push_back(glow->LocalScale().x);
    }
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()) -
                  *std::min_element(scales.begin(), scales.end()),
              0.08f)
        << "it beats";
    Press("PortalButton");
    EXPECT_FALSE(glow->ActiveInHierarchy());
}

TEST_F(PortalHintTest, NothingPointsAtAPortalThatCannotOpen) {
    Play(false);
    EXPECT_FALSE(engine.Find("PortalGlow")->ActiveInHierarchy()) << "no orc to send yet";
}

}  // namespace
