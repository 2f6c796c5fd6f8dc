/*
 * Checks that an opener component, given a window name and a time, presses that window's button a
 * single time and disables the autoplay bot, and that window names are matched against a fixed
 * list.
 */
#include "game/autoplay/WindowOpener.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayBot.h"
#include "support/EngineFixture.h"

namespace {

class WindowOpenerTest : public testing_support::EngineFixture {};

}  // namespace

TEST_F(WindowOpenerTest, PressesTheWindowsButtonOnceAtItsTimeAndStopsTheBot) {
    int presses = 0;
    game::AutoplayBot* bot = nullptr;
    game::WindowOpener* opener = nullptr;
    engine.Build([&] {
        auto& button = Make("LeaderboardButton").AddComponent<engine::Button>();
        button.onClick.Add(&button, "count", [&] { ++presses; });
        bot = &Make("AutoplayBot").AddComponent<game::AutoplayBot>();
        opener = &Make("WindowOpener").AddComponent<game::WindowOpener>();
        opener->window = "leaderboard";
        opener->at = 1;
    });
    // Nothing may happen in the first 50 frames; the press must fall within the next 20. The last
    // 60 show that it does not repeat.
    Frames(50);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(bot->Enabled());
    Frames(20);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(bot->Enabled()) << "the window stays as it was opened";
    Frames(60);
    EXPECT_EQ(presses, 1);
}

TEST(WindowOpenerNamesTest, OnlyTheListedWindowsOpen) {
    for (const char* name : {"upgrades", "settings", "leaderboard", "boss", "nogold"}) {
        EXPECT_TRUE(game::IsOpenableWindow(name)) << name;
        EXPECT_NE(game::OpenableWindowList().find(name), std::string::npos) << name;
    }
    EXPECT_FALSE(game::IsOpenableWindow(""));
    // Names are case-sensitive, so a capital letter is enough to be refused.
    EXPECT_FALSE(game::IsOpenableWindow("Upgrades"));
}
