// The game scene as it ships: every picture it shows has drawn art and every window dims the game.
#include <gtest/gtest.h>

#include "engine/platform/Paths.h"
#include "engine/render/ShapeArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/scenes/GameScenes.h"
#include "vorn/tables/GoogleTables.h"

namespace {

// Plays the shipped scene through the fixture's Play and Press, then inspects the live objects.
// MissingArt searches the whole scene for undrawn sprites, while Dims searches a single window for
// its shade. The flag given to Play decides whether the developer tools can be reached.
class GameSceneArtTest : public testing_support::GameSceneFixture {
protected:
    // The sprites of every image in the scene, shown or not, that have no drawn art.
    std::vector<std::string> MissingArt() {
        std::vector<std::string> missing;
        for (auto* root : engine.ActiveScene().Roots())
            for (auto* image : root->GetComponentsInChildren<engine::Image>(true)) {
                const std::string& name = image->sprite().name;
                // An empty sprite name means a plain coloured image, which needs no art.
                if (!name.empty() && !engine::ShapeArt::Has(name))
                    missing.push_back(image->Object().Name() + ": " + name);
            }
        return missing;
    }
    // The full-screen shade of the window `name`: a plain dark image over the whole screen.
    bool Dims(const char* name) {
        auto* window = engine.Find(name);
        if (!window || !window->ActiveInHierarchy()) return false;
        for (auto* image : window->GetComponentsInChildren<engine::Image>()) {
            auto* canvas = image->Object().GetComponentInParent<engine::Canvas>();
            // A shade on a canvas that isn't drawn darkens nothing, so it doesn't count.
            if (canvas && !canvas->IsDrawn()) continue;
            auto& rect = engine::RectTransform::Of(image->Object());
            const auto screen = rect.ScreenRect();
            // The size limits leave a pixel of rounding on a 720x1280 screen. A black image at
            // alpha 0.5 over all of it counts; at alpha 0.3 it doesn't.
            if (image->sprite().name.empty() && image->color().a >= 0.4f &&
                image->color().r < 0.2f && screen.width >= 719 && screen.height >= 1279)
                return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(GameSceneArtTest, EveryPictureHasArtWithTheWindowsAndTheDeveloperToolsOpen) {
    // The tools stay folded here, which is enough because MissingArt takes in inactive images.
    Play(true);
    Press("LeaderboardButton");  // its rows and avatars are made when it opens
    EXPECT_EQ(MissingArt(), std::vector<std::string>{});
}

TEST_F(GameSceneArtTest, EveryWindowDimsTheGameBehindIt) {
    Play(false);
    for (auto [button, window] :
         {std::pair{"UpgradesButton", "UpgradePanel"}, std::pair{"SettingsButton", "SettingsPanel"},
          std::pair{"LeaderboardButton", "LeaderboardWindow"}}) {
        // Earlier windows aren't closed first; Dims looks only under the named one. It is also
        // false for a window that doesn't exist, so the check after the press is what proves the
        // window is there.
        EXPECT_FALSE(Dims(window)) << window << " before it opens";
        Press(button);
        EXPECT_TRUE(Dims(window)) << window;
    }
}

TEST_F(GameSceneArtTest, DeveloperToolsUnfoldOnlyInATestVersionAndOnlyWhenAsked) {
    Play(true);
    auto* tools = engine.Find("DeveloperTools");
    ASSERT_NE(tools, nullptr);
    EXPECT_FALSE(tools->ActiveSelf()) << "folded at start: nothing over the game";
    EXPECT_TRUE(engine.Find("DeveloperToolsButton")->ActiveInHierarchy());
    Press("DeveloperToolsButton");
    EXPECT_TRUE(tools->ActiveSelf());
    EXPECT_TRUE(engine.Find("DeleteSavesButton")->ActiveInHierarchy());
    EXPECT_TRUE(engine.Find("AdsTestWindow")->ActiveInHierarchy());
    Press("DeveloperToolsButton");
    EXPECT_FALSE(tools->ActiveSelf());
}

TEST_F(GameSceneArtTest, OutsideATestVersionThereIsNoDeveloperToolsButton) {
    Play(false);
    // Find returns inactive objects too: the button exists but is hidden, whereas the delete
    // button isn't in the scene at all.
    EXPECT_FALSE(engine.Find("DeveloperToolsButton")->ActiveInHierarchy());
    EXPECT_EQ(engine.Find("DeleteSavesButton"), nullptr);
}
