// The end of a world in the shipped scene: the window says what the world paid and what the
// player keeps, the world stays on screen until the player moves on, and a game quit while the
// window shows starts where "Next world" would have led.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/battle/Unit.h"
#include "game/economy/MoneyController.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"
#include "vorn/core/FreshStart.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Saves.h"

namespace {

using game::StageSpawner;

class WorldEndTest : public testing_support::GameSceneFixture {
protected:
    // What the player sees and what the save holds (its whole-number line).
    struct Seen {
        std::string ints, money, bar, gate;
        std::vector<std::string> barracks;
        bool window = false, portalOpen = true;
        bool operator==(const Seen&) const = default;
    };
    // `name` or a path from it ("Window/Box/Title").
    std::string TextOf(const std::string& name) {
        const size_t slash = name.find('/');
        engine::SceneObject* o = engine.Find(name.substr(0, slash));
        if (o && slash != std::string::npos) o = o->Find(name.substr(slash + 1));
        auto* text = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text() : "(none)";
    }
    Seen Look() {
        Seen s;
        const std::string save = Vorn::Saves::Data::Get();
        s.ints = save.substr(0, save.find('\n'));
        s.money = TextOf("MoneyText");
        s.bar = TextOf("Caption");
        s.gate = engine.Find("Gate")->GetComponent<engine::SpriteRenderer>()->sprite.name;
        for (const char* key : {"orc_warrior", "orc_archer", "orc_brute"}) {
            engine::SceneObject* buy = engine.Find(std::string("BuyOrc_") + key);
            s.barracks.push_back(buy->Find("Amount")->GetComponent<engine::Text>()->text() + " " +
                                 buy->Find("Cost/CostText")->GetComponent<engine::Text>()->text());
        }
        s.window = engine.Find("BossDefeatedWindow")->ActiveSelf();
        s.portalOpen = engine.Find("PortalOpen")->ActiveSelf();
        return s;
    }
    void Start(const std::string& save) {
        prefs.SetString("data", save);
        Play(false);
    }
    // Ends the world as its boss's death does.
    void KillTheBoss() {
        StageSpawner* world = StageSpawner::instance;
        ASSERT_EQ(world->currentStageIndex, 9);
        for (const auto& h : world->currentStages[9]->GetEnemies())
            if (game::Unit* u = h.Get(); u && u->IsAlive) u->TakeDamage(1e12f);
        Frames(60);
    }
    // The game quit and started again on this save text.
    void Restart(const std::string& save) {
        TearDown();
        Vorn::FreshStart();
        prefs.SetString("data", save);
        engine.LoadSceneNow(kBoot);
        for (int i = 0; i < 60 && !engine.Find("UpgradesButton"); ++i) Frames(1);
        Frames(60);
    }
    std::string Body() { return TextOf("BossDefeatedWindow/Box/Text"); }
};

// Five warriors, two archers and a brute at the boss of the first world, two damage levels.
const char* kAtTheBoss =
    "money: 900 | orc_warrior: 5 | orc_archer: 2 | orc_brute: 1 | damage: 2 | stage: 0 | "
    "currentStageIndex: 9 | \n\n\n";

TEST_F(WorldEndTest, TheWindowSaysWhatTheWorldPaidAndWhatStaysWhileTheWorldStaysOnScreen) {
    Start(kAtTheBoss);
    Press("PortalButton");
    const Seen fighting = Look();
    KillTheBoss();
    const Seen ended = Look();
    EXPECT_TRUE(ended.window);
    EXPECT_EQ(TextOf("BossDefeatedWindow/Box/Title"), "Boss defeated!");
    EXPECT_EQ(TextOf("RewardCaption"), "Reward for world 1");
    EXPECT_EQ(TextOf("RewardText"), "+500");
    EXPECT_NE(Body().find("goes home"), std::string::npos) << Body();
    EXPECT_NE(Body().find("Upgrades and gold stay"), std::string::npos) << Body();
    EXPECT_EQ(TextOf("NextWorldButton"), "Next world");
    // Behind it, the world just cleared: its bar, its ground, its army and prices.
    EXPECT_EQ(ended.bar, "World 1 cleared!");
    EXPECT_EQ(ended.gate, "gate_forest");
    EXPECT_EQ(ended.barracks, fighting.barracks);
    EXPECT_FALSE(ended.portalOpen);
    const int afterLoot = Vorn::Saves::Int["money"].Value();
    EXPECT_EQ(ended.money, game::MoneyController::FormatMoney(afterLoot)) << "no reward yet";

    Press("NextWorldButton");
    Frames(60);
    const Seen next = Look();
    EXPECT_FALSE(next.window);
    EXPECT_EQ(Vorn::Saves::Int["money"].Value(), afterLoot + 500);
    EXPECT_EQ(next.money, game::MoneyController::FormatMoney(afterLoot + 500));
    EXPECT_EQ(next.bar, "World 2 · Stage 1/10");
    EXPECT_EQ(next.gate, "gate_crypt");
    EXPECT_EQ(next.barracks, (std::vector<std::string>{"0/15 80", "0/15 120", "0/15 280"}))
        << "the horde went home; the first prices again";
    EXPECT_NE(next.ints.find("damage: 2 | "), std::string::npos) << "upgrades stay";
}

// The fault this guards against: quitting while the window showed began the next world with
// the old army at its prices.
TEST_F(WorldEndTest, AGameQuitWhileTheWindowShowsStartsAsNextWorldWouldHaveLeftIt) {
    Start(kAtTheBoss);
    KillTheBoss();
    const std::string ended = Vorn::Saves::Data::Get();
    Press("NextWorldButton");
    Frames(60);
    const Seen pressed = Look();

    Restart(ended);
    const Seen restarted = Look();
    EXPECT_EQ(restarted, pressed);
    EXPECT_NE(restarted.ints.find("orc_warrior: 0 | orc_archer: 0 | orc_brute: 0 | "),
              std::string::npos)
        << restarted.ints;
    EXPECT_NE(restarted.ints.find("stage: 1 | currentStageIndex: 0 | "), std::string::npos);
    EXPECT_NE(restarted.ints.find("worldCleared: 0 | "), std::string::npos);
}

TEST_F(WorldEndTest, TheThirdWorldEndsTheCycleWithItsOwnWindowAndTheBarShowsTheNextCycle) {
    Start("money: 900 | orc_warrior: 5 | stage: 2 | currentStageIndex: 9 | cycle: 0 | \n\n\n");
    KillTheBoss();
    EXPECT_EQ(TextOf("BossDefeatedWindow/Box/Title"), "Cycle 1 complete!");
    EXPECT_EQ(TextOf("RewardCaption"), "Reward for cycle 1");
    EXPECT_EQ(TextOf("RewardText"), "+500");
    EXPECT_NE(Body().find("Cycle 2 begins: the enemies grow stronger"), std::string::npos)
        << Body();
    EXPECT_EQ(TextOf("NextWorldButton"), "Next cycle");
    EXPECT_EQ(Look().bar, "Cycle 1 complete!");
    Vorn::Localization::SetLanguage(Vorn::Language::RU);
    Frames(1);
    EXPECT_EQ(TextOf("BossDefeatedWindow/Box/Title"), "Цикл 1 пройден!");
    EXPECT_EQ(TextOf("NextWorldButton"), "Следующий цикл");
    Vorn::Localization::SetLanguage(Vorn::Language::EN);

    Press("NextWorldButton");
    Frames(60);
    EXPECT_EQ(Look().bar, "Cycle 2 · World 1 · 1/10");
    EXPECT_EQ(Vorn::Saves::Int["cycle"].Value(), 1);
    // A world of the second cycle pays that cycle's reward.
    Vorn::Saves::Int["currentStageIndex"].Value(9);
    StageSpawner::instance->Generate();
    KillTheBoss();
    EXPECT_EQ(TextOf("RewardText"),
              "+" + game::MoneyController::FormatMoney(data.economy.WorldReward(1)));
    EXPECT_GT(data.economy.WorldReward(1), data.economy.WorldReward(0));
}

}  // namespace
