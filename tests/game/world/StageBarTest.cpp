// The stage bar's caption in the three languages, from the shipped translations.
#include <gtest/gtest.h>

#include "engine/platform/Paths.h"
#include "game/data/GameData.h"
#include "game/world/StageBar.h"
#include "support/VornFixture.h"
#include "vorn/localization/Localization.h"

using Vorn::Language;
using Vorn::Localization;

namespace {

// The texts come from the shipped tables, while the sprite and token data stay empty. Caption is
// static and receives no object from here, so the Localization component has to be initialised
// before the test asks for a caption.
class StageBarLanguagesTest : public testing_support::VornFixture {
protected:
    StageBarLanguagesTest() {
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
        auto& localization = Make("Texts").AddComponent<Localization>();
        localization._stringData = &data.strings;
        localization._spriteData = &sprites;
        localization._tokenData = &tokens;
        localization.Initialize();
    }
    void TearDown() override {
        // The component points into data, sprites and tokens, which are destroyed before the base
        // fixture's engine. The scene therefore has to go first, with one frame stepped while they
        // still exist.
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }

    game::GameData data;
    Vorn::Sprites_LocalizedData sprites;
    Vorn::TokenData tokens;
};

TEST_F(StageBarLanguagesTest, CaptionInEachLanguageNamesTheBossStageTheCycleAndTheEnd) {
    using Place = game::StageBar::Place;
    struct Case {
        Language language;
        std::string stage, boss, laterStage, laterBoss, cleared, cycleDone;
    };
    for (const Case& c :
         {Case{Language::EN, "World 1 · Stage 3/10", "World 2 · Boss!", "Cycle 2 · World 3 · 5/10",
               "Cycle 12 · World 1 · Boss!", "World 2 cleared!", "Cycle 1 complete!"},
          Case{Language::RU, "Мир 1 · Этап 3/10", "Мир 2 · Босс!", "Цикл 2 · Мир 3 · 5/10",
               "Цикл 12 · Мир 1 · Босс!", "Мир 2 очищен!", "Цикл 1 пройден!"},
          Case{Language::TR, "Dünya 1 · Aşama 3/10", "Dünya 2 · Boss!", "Döngü 2 · Dünya 3 · 5/10",
               "Döngü 12 · Dünya 1 · Boss!", "Dünya 2 temizlendi!", "Döngü 1 tamamlandı!"}}) {
        Localization::SetLanguage(c.language);
        // Place holds cycle, world, stage and stage count, all but the count from zero: {1, 2, 4,
        // 10} reads as cycle 2, world 3, stage 5 of 10. Cycle 0 is left out of the caption.
        EXPECT_EQ(game::StageBar::Caption({0, 0, 2, 10}), c.stage);
        EXPECT_EQ(game::StageBar::Caption({0, 1, 9, 10}), c.boss);
        EXPECT_EQ(game::StageBar::Caption({1, 2, 4, 10}), c.laterStage);
        EXPECT_EQ(game::StageBar::Caption({11, 0, 9, 10}), c.laterBoss);
        EXPECT_EQ(game::StageBar::Caption({0, 1, 9, 10, true}), c.cleared);
        // World index 2 is the last of the three, so clearing it announces the cycle instead of
        // the world.
        EXPECT_EQ(game::StageBar::Caption({0, 2, 9, 10, true}), c.cycleDone);
    }
}

}  // namespace
