/*
 * Checks how amounts of money are written as short text and how the balance is changed, limited
 * and saved. The formatting test calls a static function with plain numbers; the others share a
 * fixture that creates the save store first and then a controller wired to a label. They change
 * the balance through the controller or directly in the store, then compare the store, the label
 * and the error log.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"

#include "game/economy/MoneyController.h"
#include "support/VornFixture.h"
#include "vorn/saves/SaveCreator.h"

using game::MoneyController;
using testing_support::VornFixture;

// The text keeps at most one decimal, and none from 100 of a unit on. 99960 rounds up to "100K",
// yet 999999 stays "999K" instead of becoming "1000K" or "1M". 999999968 is where 32-bit floats,
// 64 apart there, round to 1000000000, hence the step to "1B". Negative amounts are written out in
// full.
TEST(FormatMoneyTest, ShortForms) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{0, "0"},
                                           {999, "999"},
                                           {-5000, "-5000"},
                                           {1000, "1K"},
                                           {1500, "1.5K"},
                                           {12345, "12.3K"},
                                           {99960, "100K"},
                                           {150000, "150K"},
                                           {999999, "999K"},
                                           {1000000, "1M"},
                                           {2500000, "2.5M"},
                                           {99400000, "99.4M"},
                                           {2147483647, "2.1B"},
                                           {1000000000, "1B"},
                                           // Each unit's last amounts and the next one's first.
                                           {999949, "999K"},
                                           {999999, "999K"},
                                           {999999967, "999M"},
                                           {999999968, "1B"},
                                           {999999999, "1B"},
                                           {99900000, "99.9M"},
                                           {100000000, "100M"},
                                           {-2147483647 - 1, "-2147483648"}})
        EXPECT_EQ(MoneyController::FormatMoney(c.amount), c.text) << c.amount;
}

class MoneyControllerTest : public VornFixture {
protected:
    MoneyControllerTest() {
        Vorn::Saves::Data::Load("");
        Vorn::SaveCreator::Create(nullptr, nullptr);
        auto& o = Make("money");
        label = &o.AddComponent<engine::Text>();
        money = &o.AddComponent<MoneyController>();
        // The label is set before Initialize because the first test expects the starting balance
        // on it without any further call.
        money->moneyText = label;
        money->Initialize();
    }
    engine::Text* label = nullptr;
    MoneyController* money = nullptr;
};

// CanBuy includes the exact balance: 500 passes and 501 fails. RemoveMoney does not ask CanBuy, so
// 1500 - 2000 leaves -500; callers check first.
TEST_F(MoneyControllerTest, AddRemoveAndCanBuyKeepTheSaveAndLabelCurrent) {
    EXPECT_EQ(label->text(), "500");
    EXPECT_TRUE(money->CanBuy(500));
    EXPECT_FALSE(money->CanBuy(501));
    money->AddMoney(1000);
    EXPECT_EQ(Vorn::Saves::Int["money"].Value(), 1500);
    EXPECT_EQ(label->text(), "1.5K");
    money->RemoveMoney(2000);
    EXPECT_EQ(label->text(), "-500");
    EXPECT_EQ(MoneyController::instance, money);
}

// 2147483000 + 10000 would pass the 32-bit maximum by 9353, so the sum must be clamped and not
// wrap to a negative balance.
TEST_F(MoneyControllerTest, BalanceStopsAtTheEndsOfItsRange) {
    Vorn::Saves::Int["money"].Value(2147483000);
    money->AddMoney(10000);
    EXPECT_EQ(Vorn::Saves::Int["money"].Value(), 2147483647);
}

TEST_F(MoneyControllerTest, ANegativeSavedBalanceStartsAtZeroAndIsSavedSo) {
    for (const int32_t saved : {-1, std::numeric_limits<int32_t>::min()}) {
        Vorn::Saves::Int["money"].Value(saved);
        // Opened after the bad value is stored and anew in each round, so the count covers this
        // Initialize alone.
        engine::LogCapture log;
        money->Initialize();
        EXPECT_EQ(Vorn::Saves::Int["money"].Value(), 0) << saved;
        EXPECT_EQ(label->text(), "0");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
    engine::LogCapture log;
    money->Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "a balance of 0 is no error";
}

// The controller keeps the money item it looked up; a store emptied and built again (a test
// reset, a new process's registration) must be read through the new item, never the old one.
TEST_F(MoneyControllerTest, BalanceReadsTheItemRegisteredAfterTheStoreWasRebuilt) {
    EXPECT_EQ(money->Balance(), 500);
    Vorn::SaveStore::ResetForTests();
    // 77 differs from the 500 read above, so a stale item would show at once; AddMoney below
    // checks the write path too.
    Vorn::SaveStore::ItemInt::Create("money", 77);
    EXPECT_EQ(money->Balance(), 77);
    money->AddMoney(3);
    EXPECT_EQ(Vorn::Saves::Int["money"].Value(), 80);
}
