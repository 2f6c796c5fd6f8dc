/*
 * Checks buying from an upgrade row and the opening and closing of the upgrade window. A row takes
 * its price from the parameters, and a click moves money and level together in the saves before
 * the new price is shown. The window test steps through the animation frame by frame, since
 * whether a request is accepted depends on the phase it arrives in.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/upgrades/UpgradePanel.h"
#include "support/BattleFixture.h"

using game::UpgradeBuyButton;
using testing_support::BattleFixture;
using Vorn::Saves;

class UpgradePanelTest : public BattleFixture {
protected:
    // The button component and the price text must be in place before Initialize, which already
    // writes the first price into the text.
    UpgradeBuyButton& Row(const std::string& key) {
        auto& o = Make("Buy_" + key);
        o.AddComponent<engine::Button>();
        auto& b = o.AddComponent<UpgradeBuyButton>();
        b.priceText = &Make("Price", &o).AddComponent<engine::Text>("");
        b.Initialize(key);
        return b;
    }
};

TEST_F(UpgradePanelTest, BuyingChargesThePriceAndShowsTheNextOne) {
    auto& b = Row("damage");
    EXPECT_EQ(b.priceText->text(), "10");
    Saves::Int["money"].Value(10);
    b.OnClick();
    EXPECT_EQ(Saves::Int["money"].Value(), 0) << "exactly the price";
    EXPECT_EQ(Saves::Int["damage"].Value(), 1);
    EXPECT_EQ(b.priceText->text(), "20");
    // The balance is 0 now and the next level costs 20, so this click must leave the level as it
    // is.
    b.OnClick();
    EXPECT_EQ(Saves::Int["damage"].Value(), 1) << "not enough money";
}

TEST_F(UpgradePanelTest, LastLevelShowsMaxAndBuysNothing) {
    auto& b = Row("hp");
    Saves::Int["money"].Value(1000);
    // Two purchases bring hp to its last level. The money left over is ample, so the third click
    // is refused because of the level and not the price.
    b.OnClick();
    b.OnClick();
    EXPECT_EQ(b.priceText->text(), "MAX");
    const int before = Saves::Int["money"].Value();
    b.OnClick();
    EXPECT_EQ(Saves::Int["money"].Value(), before);
    EXPECT_EQ(Saves::Int["hp"].Value(), 2);
}

TEST_F(UpgradePanelTest, UnknownParameterRowCannotBePressedAndNeverPays) {
    auto& b = Row("nothing");
    // An unknown parameter has the cost -1. Paying that would add money, so the click below has to
    // leave the balance alone even when it is called past the disabled button.
    EXPECT_EQ(b.priceText->text(), "-1");
    EXPECT_FALSE(b.button()->interactable());
    const int before = Saves::Int["money"].Value();
    b.OnClick();
    EXPECT_EQ(Saves::Int["money"].Value(), before);
}

TEST_F(UpgradePanelTest, OpeningDropsRequestsWhileAnimatingAndClosingHidesAfterTheShrink) {
    auto& o = Make("Panel");
    auto& canvas = o.AddComponent<engine::Canvas>();
    auto& rect = engine::RectTransform::Of(o);
    auto& anim = o.AddComponent<game::LowerWindowAnimation>();
    anim.rect = &rect;
    anim.canvas = &canvas;
    canvas.Enabled(false);
    anim.Appear();
    EXPECT_TRUE(canvas.Enabled());
    EXPECT_EQ(o.LocalScale(), (engine::Vec2{0, 0}));
    anim.Disappear();  // dropped: the opening runs
    Frames(12);        // 0.2 s: the grow to 1.2 is done, the settle to 1 runs
    EXPECT_FALSE(anim.isPlaying);
    EXPECT_NEAR(o.LocalScale().x, 1.2f, 0.05f);
    anim.Disappear();  // accepted while it settles
    // The shrink is looked at twice: after 6 frames it still runs and the canvas is shown, and
    // after 14 it has ended and the canvas is off.
    Frames(6);
    EXPECT_TRUE(canvas.Enabled()) << "shown until the shrink has finished";
    Frames(8);
    EXPECT_FALSE(canvas.Enabled());
    EXPECT_EQ(o.LocalScale(), (engine::Vec2{0, 0}));
}
