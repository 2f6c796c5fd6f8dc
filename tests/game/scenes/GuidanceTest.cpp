// What points a player to the next thing to do: the mark on the upgrades button, the words
// beside the icon buttons, and an ad notice that does not pass for a button.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSceneFixture.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Saves.h"

namespace {

class GuidanceTest : public testing_support::GameSceneFixture {
protected:
    bool Marked() { return engine.Find("UpgradesBadge")->ActiveInHierarchy(); }
    std::string TextOf(const char* name) {
        return engine.Find(name)->GetComponent<engine::Text>()->text();
    }
};

TEST_F(GuidanceTest, TheUpgradesButtonIsMarkedWhileSomeUpgradeCanBeBought) {
    // The cheapest first levels cost 120 (damage and health).
    prefs.SetString("data", "money: 119 | orc_warrior: 1 | \n\n\n");
    Play(false);
    EXPECT_FALSE(Marked());
    Vorn::Saves::Int["money"].Value(120);
    Frames(1);
    EXPECT_TRUE(Marked()) << "exactly the price";
    Press("UpgradesButton");
    engine.Find("UpgradeRow_damage")->Find("Buy")->GetComponent<engine::Button>()->Press();
    Frames(1);
    EXPECT_FALSE(Marked()) << "the gold went on it";
}

TEST_F(GuidanceTest, NothingMarksTheUpgradesButtonOnceEveryLevelIsBought) {
    prefs.SetString("data",
                    "money: 2000000000 | spawnRate: 15 | damage: 15 | hp: 15 | speed: 15 | "
                    "lootAdded: 15 | \n\n\n");
    Play(false);
    EXPECT_FALSE(Marked());
}

TEST_F(GuidanceTest, TheIconButtonsSayWhatTheyOpenInEachLanguage) {
    Play(false);
    struct Case {
        Vorn::Language language;
        const char *upgrades, *leaders;
    };
    for (const Case& c : {Case{Vorn::Language::EN, "Upgrades", "Leaders"},
                          Case{Vorn::Language::RU, "Улучшения", "Лидеры"},
                          Case{Vorn::Language::TR, "Yükselt", "Liderler"}}) {
        Vorn::Localization::SetLanguage(c.language);
        Frames(1);
        EXPECT_EQ(TextOf("UpgradesCaption"), c.upgrades);
        EXPECT_EQ(TextOf("LeaderboardCaption"), c.leaders);
    }
    Vorn::Localization::SetLanguage(Vorn::Language::EN);
}

// The notice that ads run in a test version is a label: nothing in it takes a tap.
TEST_F(GuidanceTest, TheTestAdsNoticeIsALabelNotAButton) {
    Play(false);
    engine::SceneObject* notice = engine.Find("HackedAdIcon");
    ASSERT_TRUE(notice->ActiveInHierarchy()) << "ads on, no release mode";
    EXPECT_EQ(notice->GetComponentInChildren<engine::Button>(), nullptr);
    for (auto* g : notice->GetComponentsInChildren<engine::Graphic>())
        EXPECT_FALSE(g->raycastTarget()) << g->Object().Name();
    EXPECT_EQ(notice->Find("Text")->GetComponent<engine::Text>()->text(), "Test ads");
}

}  // namespace
