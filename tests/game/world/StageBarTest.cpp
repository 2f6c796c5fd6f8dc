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

// Gives a Localization component the shipped strings by pointer and then asks for captions. The
// fixture owns the data, which must outlive the component.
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
        // The engine comes from the base fixture and outlives this class's members. Destroying the
        // roots here, with a frame to follow, removes the component while the data it points to
        // still exists.
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }

    game::GameData data;
    Vorn::Sprites_LocalizedData sprites;
    Vorn::TokenData tokens;
};

TEST_F(StageBarLanguagesTest, CaptionInEachLanguageWithTheBossStageNamed) {
    struct Case {
        Language language;
        std::string stage, boss;
    };
    for (const Case& c : {Case{Language::EN, "World 1 · Stage 3/10", "World 2 · Boss!"},
                          Case{Language::RU, "Мир 1 · Этап 3/10", "Мир 2 · Босс!"},
                          Case{Language::TR, "Dünya 1 · Aşama 3/10", "Dünya 2 · Boss!"}}) {
        Localization::SetLanguage(c.language);
        // World and stage count from 0, so 0 and 2 read as 1 and 3. Stage 9 of 10 is the last and
        // gets the boss wording without a number.
        EXPECT_EQ(game::StageBar::Caption(0, 2, 10), c.stage);
        EXPECT_EQ(game::StageBar::Caption(1, 9, 10), c.boss);
    }
}

}  // namespace
