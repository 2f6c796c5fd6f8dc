/*
 * Checks how the message for a second copy picks its language: one passed in wins over the one
 * saved in the prefs file, which is used when none is passed, and the prefs file keeps its bytes.
 */
#include "game/settings/AlreadyRunning.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "game/data/GameData.h"
#include "game/settings/Settings.h"
#include "support/Process.h"

using Vorn::Language;

// The shipped tables: a second copy speaks to the player before anything of the game runs.
TEST(AlreadyRunningTest, TheTextIsInTheLanguageTheGameWouldBootIn) {
    game::GameData data;
    data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.txt";
    {
        // The store is flushed and gone by the end of this scope, so the copy read below is the
        // finished file.
        engine::FilePrefsStore prefs(file);
        prefs.SetString(game::Key_Settings::language, "RU");
        ASSERT_TRUE(prefs.Flush());
    }
    const std::string before = testing_support::ReadFile(file);

    EXPECT_EQ(game::AlreadyRunningText(data, Language::TR, file),
              "Portal Horde zaten çalışıyor. Onu kapatın ya da penceresine dönün.");
    EXPECT_EQ(game::AlreadyRunningText(data, std::nullopt, file),
              "Игра Portal Horde уже запущена. Закройте её или вернитесь в её окно.")
        << "the player's own choice";
    // This path has no file behind it; with a language passed in, the text must still come out.
    EXPECT_EQ(game::AlreadyRunningText(data, Language::EN, dir.path() / "missing"),
              "Portal Horde is already running. Close it, or go back to its window.");
    EXPECT_EQ(testing_support::ReadFile(file), before) << "the running copy's file is only read";
}
