// A press that cannot pay says so, with the gold still missing, on the barracks and on the
// upgrade rows.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/autoplay/WindowOpener.h"
#include "game/economy/BuyFeedback.h"
#include "game/scenes/GameSceneFixture.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Saves.h"

namespace {

class ShortOfGoldTest : public testing_support::GameSceneFixture {
protected:
    std::string Line(engine::SceneObject* notice, const char* line) {
        return notice->Find(std::string(line) + "/Text")->GetComponent<engine::Text>()->text();
    }
    void Tap(engine::SceneObject* button) {
        button->GetComponent<engine::Button>()->Press();
        Frames(1);
    }
};

TEST_F(ShortOfGoldTest, ABarrackSaysHowMuchGoldIsMissingForAMomentInEachLanguage) {
    // The second warrior costs 100.
    prefs.SetString("data", "money: 30 | orc_warrior: 1 | \n\n\n");
    Play(false);
    engine::SceneObject* notice = engine.Find("ShortNotice_orc_warrior");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->ActiveSelf()) << "hidden at rest";
    struct Case {
        Vorn::Language language;
        const char *title, *missing;
    };
    for (const Case& c : {Case{Vorn::Language::EN, "Not enough gold", "70 more"},
                          Case{Vorn::Language::RU, "Не хватает золота", "ещё 70"},
                          Case{Vorn::Language::TR, "Yetersiz altın", "70 daha"}}) {
        Vorn::Localization::SetLanguage(c.language);
        Tap(engine.Find("BuyOrc_orc_warrior"));
        EXPECT_TRUE(notice->ActiveInHierarchy());
        EXPECT_EQ(Line(notice, "Title"), c.title);
        EXPECT_EQ(Line(notice, "Missing"), c.missing);
        EXPECT_EQ(Vorn::Saves::Int["orc_warrior"].Value(), 1);
    }
    Vorn::Localization::SetLanguage(Vorn::Language::EN);
    Frames(int(game::BuyFeedback::kNoticeSeconds * 60) + 2);
    EXPECT_FALSE(notice->ActiveSelf()) << "gone after a moment";
    // Enough gold: a purchase, no notice; the other barracks never showed one.
    Vorn::Saves::Int["money"].Value(100);
    Tap(engine.Find("BuyOrc_orc_warrior"));
    EXPECT_EQ(Vorn::Saves::Int["orc_warrior"].Value(), 2);
    EXPECT_FALSE(notice->ActiveSelf());
    EXPECT_FALSE(engine.Find("ShortNotice_orc_archer")->ActiveSelf());
}

TEST_F(ShortOfGoldTest, AnUpgradeRowSaysHowMuchGoldIsMissingAndLeavesWhenItCanBePaid) {
    prefs.SetString("data", "money: 100 | \n\n\n");  // the first damage level costs 120
    Play(false);
    Press("UpgradesButton");
    engine::SceneObject* row = engine.Find("UpgradeRow_damage");
    ASSERT_NE(row, nullptr);
    engine::SceneObject* notice = row->Find("ShortNotice");
    Tap(row->Find("Buy"));
    EXPECT_TRUE(notice->ActiveInHierarchy());
    EXPECT_EQ(Line(notice, "Missing"), "20 more");
    // The gold arrives meanwhile: the notice goes with the reason for it.
    Vorn::Saves::Int["money"].Value(5000);
    Frames(2);
    EXPECT_FALSE(notice->ActiveSelf());
    Vorn::Saves::Int["money"].Value(0);
    Vorn::Saves::Int["damage"].Value(0);
    Tap(engine.Find("UpgradeRow_hp")->Find("Buy"));
    EXPECT_EQ(Line(engine.Find("UpgradeRow_hp")->Find("ShortNotice"), "Missing"), "120 more");
}

}  // namespace

namespace {

// The pictures' "--open nogold" taps the first orc the balance cannot pay, as a player would.
TEST_F(ShortOfGoldTest, TheOpenerTapsAnOrcTheBalanceCannotPay) {
    prefs.SetString("data", "money: 110 | orc_warrior: 1 | \n\n\n");  // warriors cost 100
    Play(false);
    auto& opener = engine.CreateObject("WindowOpener").AddComponent<game::WindowOpener>();
    opener.window = "nogold";
    opener.at = engine.Time().time + 0.1;
    Frames(10);
    EXPECT_FALSE(engine.Find("ShortNotice_orc_warrior")->ActiveSelf()) << "warriors are paid";
    EXPECT_TRUE(engine.Find("ShortNotice_orc_archer")->ActiveSelf()) << "archers cost 120";
    EXPECT_EQ(Line(engine.Find("ShortNotice_orc_archer"), "Missing"), "10 more");
    EXPECT_EQ(Vorn::Saves::Int["money"].Value(), 110);
}

}  // namespace
