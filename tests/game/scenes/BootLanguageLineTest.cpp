// The boot status names the defined language in that language's own words.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "support/ShippedGameFixture.h"

namespace {

// Runs the boot scene once per language and compares the last text seen on its DefinedLanguage
// object with the expected line. LastLine hands the language over in the run settings, then polls
// frame by frame until the object is gone. The scene at the game's index is empty, so the boot
// scene can move on without the whole game being built.
class BootLanguageLineTest
    : public testing_support::ShippedGameFixture,
      public testing::WithParamInterface<std::pair<Vorn::Language, std::string>> {
protected:
    // The language line as it last read before the boot scene went.
    std::string LastLine(Vorn::Language language) {
        game::RunSettings settings;
        settings.data = &data;
        settings.testVersion = true;
        settings.language = language;
        engine.RegisterScene(
            kBoot, {"Boot", [settings](engine::Engine& e) { game::BuildBootScene(e, settings); }});
        engine.RegisterScene(game::kGameSceneIndex, {"Game", [](engine::Engine&) {}});
        engine.LoadSceneNow(kBoot);
        std::string line;
        for (int i = 0; i < 120; ++i) {
            // Copied every frame, since the object goes with its scene. Absence ends the loop only
            // after a line was read; before that it means waiting, up to 120 frames.
            if (auto* o = engine.Find("DefinedLanguage"))
                line = o->GetComponent<engine::Text>()->text();
            else if (!line.empty())
                break;
            Frames(1);
        }
        return line;
    }
};

TEST_P(BootLanguageLineTest, TheLineIsInTheLanguageItNames) {
    EXPECT_EQ(LastLine(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Languages, BootLanguageLineTest,
                         testing::Values(std::pair{Vorn::Language::RU, std::string("Язык: RU")},
                                         std::pair{Vorn::Language::EN, std::string("Language: EN")},
                                         std::pair{Vorn::Language::TR, std::string("Dil: TR")}));

}  // namespace
