// The player's leaderboard score in the shipped scene: the stages cleared over all cycles,
// written when it grows, and the window that shows it says what it counts and where the
// player stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/keys/Key_GameSave.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/world/ProgressScore.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace {

using Vorn::Saves;

class LeaderboardScoreTest : public testing_support::GameSceneFixture {
protected:
    void Progress(int cycle, int world, int stage, bool worldCleared) {
        Saves::Int[game::Key_GameSave::cycle].Value(cycle);
        Saves::Int[Vorn::Key_Save::stage].Value(world);
        Saves::Int[Vorn::Key_Save::currentStageIndex].Value(stage);
        Saves::Int[game::Key_GameSave::worldCleared].Value(worldCleared ? 1 : 0);
        Frames(40);  // more than the score's half second between looks
    }
    int Written() { return engine::Prefs().GetInt("lb_score", -1); }
    std::string Text(const char* object, const char* label = nullptr) {
        auto* o = engine.Find(object);
        if (o && label) o = o->Find(label);
        return o ? o->GetComponent<engine::Text>()->text() : "";
    }
};

TEST_F(LeaderboardScoreTest, TheScoreIsTheStagesClearedOverAllCyclesWrittenWhenItGrows) {
    Play(false);
    EXPECT_EQ(Written(), 0) << "a new player's score is written at the start";
    struct Case {
        int cycle, world, stage;
        bool cleared;
        int score;
    };
    for (const Case& c :
         {Case{0, 0, 3, false, 3}, Case{0, 0, 9, true, 10}, Case{0, 1, 0, false, 10},
          Case{0, 2, 9, true, 30}, Case{2, 1, 4, false, 74}}) {
        Progress(c.cycle, c.world, c.stage, c.cleared);
        EXPECT_EQ(game::ProgressScore::Current(), c.score);
        EXPECT_EQ(Written(), c.score) << c.cycle << " " << c.world << " " << c.stage;
    }
    // A lower score (a save deleted) is not written over the board's.
    Progress(0, 0, 1, false);
    EXPECT_EQ(Written(), 74);
}

TEST_F(LeaderboardScoreTest, TheWindowSaysWhatTheScoreCountsAndWhereThePlayerStands) {
    Play(false);
    Progress(2, 1, 3, false);  // 73 stages: after 185, 142, 120, 96 and 75 on the test board
    for (auto [language, counts] : std::vector<std::pair<Vorn::Language, std::string>>{
             {Vorn::Language::EN, "Score: stages cleared"},
             {Vorn::Language::RU, "Очки — пройденные этапы"},
             {Vorn::Language::TR, "Puan: geçilen aşamalar"}}) {
        Vorn::Localization::SetLanguage(language);
        Press("LeaderboardButton");
        EXPECT_EQ(Text("LeaderboardCounts", "Text"), counts);
        EXPECT_EQ(Text("PlayerEntryRow", "EntryScore"), "73");
        EXPECT_EQ(Text("PlayerEntryRow", "EntryRank"), "6");
        EXPECT_FALSE(engine.Find("LeaderboardStatusText")->ActiveSelf())
            << "loaded: no status line";
        EXPECT_FALSE(engine.Find("LeaderboardSignIn")->ActiveSelf()) << "no sign-in off a portal";
        engine.Find("LeaderboardWindow")->SetActive(false);
        Frames(1);
    }
}

}  // namespace
