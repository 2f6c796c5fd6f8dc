// The hint under the portal tells a new player what to do first.
#include <gtest/gtest.h>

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
