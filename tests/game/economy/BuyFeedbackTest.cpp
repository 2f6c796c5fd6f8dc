/*
 * Checks how a buy button and the money label react to the balance and to taps. The fixture builds
 * a barrack whose BuyOrc handler passes the result of a press to BuyFeedback, which shakes on
 * missing money, pops on a purchase and swaps sprite and price colour. MoneyCounter is tested
 * apart from it and then behind the money controller. Animations advance with frames, so the tests
 * turn durations into frame counts at 60 a second.
 */
#include "game/economy/BuyFeedback.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/Barrack.h"
#include "support/BattleFixture.h"

using game::BuyFeedback;
using game::MoneyCounter;
using testing_support::BattleFixture;
using Vorn::Saves;

namespace {

class BuyFeedbackTest : public BattleFixture {
protected:
    // A barrack of warriors (10 a head) with its buy button as the scene builds it.
    game::BuyOrc& Barrack(int32_t maxAmount) {
        auto& home = Make("Barrack");
        auto& barrack = home.AddComponent<game::Barrack>();
        barrack.key = "orc_warrior";
        barrack.maxAmount = maxAmount;
        barrack.enemies = &enemies;
        auto& buy = Make("BuyOrc", &home);
        // A resting place away from the origin, so a button put back to {0, 0} after an animation
        // would be noticed.
        engine::RectTransform::Of(buy).anchoredPosition({100, 50});
        buy.AddComponent<engine::Button>();
        auto& handler = buy.AddComponent<game::BuyOrc>();
        handler.barrack = &barrack;
        handler.costText = &Make("CostText", &buy).AddComponent<engine::Text>("");
        look = &buy.AddComponent<BuyFeedback>();
        look->image = &buy.AddComponent<engine::Image>(engine::Sprite{"button_green"});
        look->priceText = handler.costText;
        barrack.button = &handler;
        barrack.Initialize();
        // Starts the count at 0 whatever Initialize took from the saves, so the tests know that a
        // purchase brings it to 1.
        barrack.amountToSpawn = 0;
        Frames(1);  // the handler's first frame hands its look over
        return handler;
    }
    void Press(game::BuyOrc& buy) { buy.button()->Press(); }
    engine::Vec2 At() { return engine::RectTransform::Of(look->Object()).anchoredPosition(); }

    BuyFeedback* look = nullptr;
};

}  // namespace

// The warrior costs 10, so 9 is one short and the added coin makes it exactly enough. The first
// amount is written straight to the save, without telling the button, which therefore has to look
// at the balance by itself.
TEST_F(BuyFeedbackTest, TheLookFollowsTheBalanceEveryFrame) {
    auto& buy = Barrack(15);
    Saves::Int["money"].Value(9);
    Frames(1);
    EXPECT_EQ(look->shown(), BuyFeedback::State::Unaffordable);
    EXPECT_EQ(look->image->sprite().name, "button_locked");
    EXPECT_EQ(look->priceText->color(), look->unaffordablePriceColor);
    money->AddMoney(1);
    Frames(1);
    EXPECT_EQ(look->shown(), BuyFeedback::State::Affordable);
    EXPECT_EQ(look->image->sprite().name, "button_green");
    EXPECT_EQ(look->priceText->color(), look->priceColor);
    (void)buy;
}

TEST_F(BuyFeedbackTest, ATapThatCannotPayShakesAndTheButtonComesBackToItsPlace) {
    auto& buy = Barrack(15);
    Saves::Int["money"].Value(0);
    Press(buy);
    EXPECT_EQ(buy.barrack->amountToSpawn, 0);
    ASSERT_TRUE(look->Shaking());
    Frames(5);
    EXPECT_NE(At().x, 100) << "moved sideways while shaking";
    EXPECT_EQ(At().y, 50);
    Press(buy);  // a second tap restarts the shake around the same resting place
    // The duration becomes whole frames by cutting off the fraction; the two extra frames make up
    // for that and let the animation finish.
    Frames(int(BuyFeedback::kShakeSeconds * 60) + 2);
    EXPECT_FALSE(look->Shaking());
    EXPECT_EQ(At(), (engine::Vec2{100, 50}));
}

TEST_F(BuyFeedbackTest, APurchasePopsAndAFullBarrackNeitherPopsNorShakes) {
    auto& buy = Barrack(1);
    Saves::Int["money"].Value(100);
    Press(buy);
    EXPECT_EQ(buy.barrack->amountToSpawn, 1);
    ASSERT_TRUE(look->Popping());
    EXPECT_FALSE(look->Shaking());
    // Half the duration is where the scale is expected near its peak. The second run is a full
    // duration, more than what is left, after which the scale must be exactly 1 again.
    Frames(int(BuyFeedback::kPopSeconds * 60 / 2));
    EXPECT_GT(look->Object().LocalScale().x, 1.05f);
    Frames(int(BuyFeedback::kPopSeconds * 60) + 2);
    EXPECT_EQ(look->Object().LocalScale(), (engine::Vec2{1, 1}));
    EXPECT_EQ(look->shown(), BuyFeedback::State::Done);
    EXPECT_EQ(look->image->sprite().name, "button_done");
    Press(buy);
    EXPECT_FALSE(look->Popping());
    EXPECT_FALSE(look->Shaking());
}

TEST_F(BuyFeedbackTest, HidingTheButtonMidAnimationLeavesItAtRest) {
    auto& buy = Barrack(15);
    Saves::Int["money"].Value(0);
    Press(buy);
    Frames(3);
    // No frame runs between hiding and the checks, so the button must be put back as part of being
    // deactivated. A hidden object would get no later update to do it in.
    look->Object().SetActive(false);
    EXPECT_EQ(At(), (engine::Vec2{100, 50}));
    EXPECT_EQ(look->Object().LocalScale(), (engine::Vec2{1, 1}));
}

TEST_F(BuyFeedbackTest, TheCounterCountsGainsUpAndShowsPaymentsAtOnce) {
    auto& label = Make("MoneyText").AddComponent<engine::Text>("");
    auto& counter = label.Object().AddComponent<MoneyCounter>();
    counter.text = &label;
    counter.Show(500);
    EXPECT_EQ(label.text(), "500") << "the first balance at once";
    counter.Show(800);
    EXPECT_EQ(label.text(), "500");
    // Halfway from 500 to 800 the value need not be exactly 650, so the bounds leave room for a
    // count that does not run evenly.
    Frames(int(MoneyCounter::kCountSeconds * 60 / 2));
    EXPECT_GT(counter.shownValue(), 550);
    EXPECT_LT(counter.shownValue(), 750);
    Frames(int(MoneyCounter::kCountSeconds * 60 / 2) + 2);
    EXPECT_EQ(label.text(), "800");
    counter.Show(900);
    Frames(2);
    counter.Show(100);  // a payment while counting up
    EXPECT_EQ(label.text(), "100");
    // A count towards 900 was under way when the payment came. If it were not stopped, it would
    // overwrite the 100 during these frames.
    Frames(60);
    EXPECT_EQ(label.text(), "100");
}

TEST_F(BuyFeedbackTest, TheMoneyControllerShowsThroughItsCounter) {
    auto& label = Make("MoneyText").AddComponent<engine::Text>("");
    auto& counter = label.Object().AddComponent<MoneyCounter>();
    counter.text = &label;
    // Attached before Initialize so that the first balance already goes through the counter. That
    // one appears at once, while the later gain sets the target to 1300 and is counted up to.
    money->counter = &counter;
    Saves::Int["money"].Value(1200);
    money->Initialize();
    EXPECT_EQ(label.text(), "1.2K");
    money->AddMoney(100);
    EXPECT_EQ(counter.target(), 1300);
    Frames(60);
    EXPECT_EQ(label.text(), "1.3K");
}
