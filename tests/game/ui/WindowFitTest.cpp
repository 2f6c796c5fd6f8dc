/*
 * Checks the scale that keeps a window inside the room around it. The first test calls the
 * calculation directly with sizes and expected scales. The second lets the component work in a
 * live canvas and turns the screen, so the scale must be worked out again from the parent's new
 * size.
 */
#include "game/ui/WindowFit.h"

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

class WindowFitTest : public testing_support::EngineFixture {};

}  // namespace

TEST_F(WindowFitTest, AWindowFitsEveryScreenShapeAndGrowsWhereThereIsRoom) {
    // Canvas units of a 1080x1920 reference fitted inside the screen: tall screens are 1080
    // wide, wide ones 1920 high.
    struct Case {
        const char* screen;
        float roomX, roomY;
        float scale;
    };
    game::WindowFit fit;  // margin 0.94, at most 1.6, at least 0.3
    // The tighter direction decides. At 9:16 the width allows 1080 * 0.94 / 1000 = 1.015 and the
    // height 1.504, so 1.015 wins. "large" would allow 2.256 and is capped at 1.6.
    for (const Case& c :
         {Case{"9:16", 1080, 1920, 1080 * 0.94f / 1000},
          Case{"9:21", 1080, 2520, 1080 * 0.94f / 1000},
          Case{"2:1", 3840, 1920, 1920 * 0.94f / 1200}, Case{"large", 5760, 2880, 1.6f},
          Case{"low", 2560, 1000, 1000 * 0.94f / 1200}, Case{"tiny", 100, 100, 0.3f}}) {
        const float s = fit.ScaleFor(1000, 1200, c.roomX, c.roomY);
        EXPECT_NEAR(s, c.scale, 1e-4f) << c.screen;
        // At the least scale the window may stick out: "tiny" has 100 units of room for a width of
        // 300.
        if (s > fit.minScale) EXPECT_LE(1000 * s, c.roomX + 1e-3f) << c.screen;
    }
    EXPECT_EQ(fit.ScaleFor(0, 1200, 1080, 1920), 1) << "no size: left alone";
}

TEST_F(WindowFitTest, FollowsItsParentWhenTheScreenTurns) {
    auto& root = Make("Canvas");
    root.AddComponent<engine::Canvas>().referenceResolution = {1080, 1920};
    auto& window = Make("Window", &root);
    engine::RectTransform::Of(window).SetSize({1000, 1200});
    window.AddComponent<game::WindowFit>();
    auto inside = [&] {
        const engine::Vec2 room = engine::RectTransform::Of(root).Size();
        const float s = window.LocalScale().x;
        return 1000 * s <= room.x && 1200 * s <= room.y;
    };
    engine::Screen::SetSize(720, 1280);
    Frames(1);
    EXPECT_TRUE(inside());
    const float tall = window.LocalScale().x;
    engine::Screen::SetSize(1280, 640);
    Frames(1);
    EXPECT_TRUE(inside());
    EXPECT_NE(window.LocalScale().x, tall);
    // The screen size is shared by the whole process, so the turned one must not stay behind for
    // later tests.
    engine::Screen::SetSize(720, 1280);
}
