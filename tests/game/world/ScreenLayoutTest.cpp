/*
 * Checks how the screen is divided between base, top bar and battle field, first as plain
 * arithmetic over many shapes, then applied to live objects. Compute turns a pixel size into
 * rectangles in canvas units plus a scale; the component carries that frame to the canvas, the
 * camera and its rig, the scroll limits and the walkers' paths. The screen size is global, so the
 * scene fixture puts it back when it goes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPath.h"
#include "game/world/ScreenLayout.h"
#include "game/world/ScrollCamera.h"
#include "support/EngineFixture.h"

using game::ScreenLayout;

namespace {

bool Inside(const engine::Rect& r, engine::Vec2 screen) {
    // Slack in canvas units, so that a rounding error does not count as leaving the screen.
    const float e = 0.01f;
    return r.x >= -e && r.y >= -e && r.x + r.width <= screen.x + e &&
           r.y + r.height <= screen.y + e;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Here the slack works the other way: rectangles that only share an edge do not overlap. With
    // a ending at 100 and b starting there, 100.01 < 100 fails.
    const float e = 0.01f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

TEST(ScreenLayoutTest, EveryShapeFromWideToTallShowsTheWholeGame) {
    const float band = 2.2f, minHalfWidth = 2.0f;
    struct Case {
        engine::Vec2 pixels;
        bool landscape;
    };
    for (const Case c : std::vector<Case>{{{1280, 640}, true},    // 2:1
                                          {{1920, 1080}, true},   // 16:9
                                          {{1024, 600}, true},    // a small laptop window
                                          {{1024, 768}, true},    // 4:3
                                          {{1000, 1000}, false},  // square
                                          {{768, 1024}, false},   // a tablet upright
                                          {{720, 1280}, false},   // 9:16
                                          {{540, 1260}, false},   // 9:21
                                          {{64, 64}, false}}) {
        const auto f = ScreenLayout::Compute(c.pixels, band, minHalfWidth);
        SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y);
        // The square cases expect the upright arrangement.
        EXPECT_EQ(f.landscape, c.landscape);
        EXPECT_NEAR(f.screen.x * f.scale, c.pixels.x, 0.5f);
        EXPECT_NEAR(f.screen.y * f.scale, c.pixels.y, 0.5f);
        for (const auto* r : {&f.base, &f.topBar, &f.field}) EXPECT_TRUE(Inside(*r, f.screen));
        EXPECT_FALSE(Overlap(f.base, f.field));
        EXPECT_FALSE(Overlap(f.base, f.topBar));
        EXPECT_FLOAT_EQ(f.base.width, ScreenLayout::kBaseWidth);
        EXPECT_GE(f.base.height, ScreenLayout::kBaseHeight - 0.01f);
        // No bare strip: base, bar and field cover the screen's height on their side.
        if (f.landscape) {
            // Landscape: the heights of base and bar fill the screen together, while the field has
            // the full height and ends at the right edge.
            EXPECT_NEAR(f.base.height + f.topBar.height, f.screen.y, 0.01f);
            EXPECT_NEAR(f.field.x + f.field.width, f.screen.x, 0.01f);
            EXPECT_NEAR(f.field.height, f.screen.y, 0.01f);
        } else {
            // Upright: the three are stacked, so all their heights add up to the screen and the
            // field has its full width.
            EXPECT_NEAR(f.base.height + f.field.height + f.topBar.height, f.screen.y, 0.01f);
            EXPECT_NEAR(f.field.width, f.screen.x, 0.01f);
        }
        // The field shows the whole band and most of a stage, and is not a sliver.
        EXPECT_GE(f.orthographicSize, band);
        const float aspect = f.field.width / f.field.height;
        // The size is half the view's height, so times the aspect it is half the width. At an
        // aspect of 0.8 the band's 2.2 would show only 1.76 to each side; the size has to grow to
        // 2.5 to reach 2.0.
        EXPECT_GE(f.orthographicSize * aspect, minHalfWidth - 1e-4f);
        EXPECT_GT(aspect, 0.5f);
        EXPECT_LT(aspect, 3.5f);
        // The field takes a fair share of the screen.
        EXPECT_GT(f.field.width * f.field.height, 0.25f * f.screen.x * f.screen.y);
    }
}

class ScreenLayoutSceneTest : public testing_support::EngineFixture {
protected:
    ~ScreenLayoutSceneTest() override { engine::Screen::SetSize(720, 1280); }
};

TEST_F(ScreenLayoutSceneTest, AppliesTheFrameToCameraCanvasAndWalkerPaths) {
    auto& canvasObject = Make("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    engine::RectTransform::Of(canvasObject);
    auto& baseObject = Make("Base", &canvasObject);
    auto& base = engine::RectTransform::Of(baseObject);
    auto& walkersObject = Make("Walkers", &baseObject);
    auto& walkers = engine::RectTransform::Of(walkersObject);
    walkers.SetAnchors({0, 0}, {0, 0});
    // The y is only a starting value: the layout sets it to the base's height minus 540, which is
    // 420 again for a base 960 high.
    walkers.anchoredPosition({540, 420});
    auto& path = Make("Path", &walkersObject).AddComponent<engine::UiPath>();
    auto& rig = Make("Rig");
    auto& camera = Make("Camera", &rig).AddComponent<engine::Camera>(5.0f);
    auto& scroll = Make("Scroll").AddComponent<game::ScrollCamera>();
    scroll.cameraToMove = &camera;

    auto& layout = Make("Layout").AddComponent<ScreenLayout>();
    layout.canvas = &canvas;
    layout.base = &base;
    layout.walkers = &walkers;
    layout.walkersBelowTop = 540;
    // The first list holds points measured from the base's bottom; the last point is already in
    // the walkers' own space. The layout joins them into three local points.
    layout.paths = {{&path, {{-360, 250}, {-170, 430}}, {0, 380}}};
    layout.camera = &camera;
    layout.cameraRig = &rig;
    layout.scroll = &scroll;
    // The band's middle is (0.6 + 5.0) / 2 = 2.8, the y expected of the rig below.
    layout.bandBottom = 0.6f;
    layout.bandTop = 5.0f;
    layout.fieldLeft = -3.6f;
    layout.fieldRight = 50;

    // One wide and one tall screen go through the same objects, so the second pass also proves
    // that the layout follows a change of size.
    for (engine::Vec2 screen : {engine::Vec2{1280, 640}, engine::Vec2{540, 1260}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        engine::Screen::SetSize(int(screen.x), int(screen.y));
        Frames(1);
        const auto& f = layout.Current();
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), f.scale);
        EXPECT_FLOAT_EQ(camera.orthographicSize, f.orthographicSize);
        // The viewport is a fraction of the screen, so both sides are brought to pixels.
        EXPECT_NEAR(camera.viewport.width * screen.x, f.field.width * f.scale, 0.5f);
        EXPECT_FLOAT_EQ(rig.Position().y, 2.8f);
        // The view's edges stay on the drawn field.
        const float half = camera.orthographicSize * camera.aspect();
        // The limits are for the camera's centre, so each is the field's edge moved in by half a
        // view. With a half width of 4 they would be 0.4 and 46.
        EXPECT_NEAR(scroll.horizontalLimits.x - half, -3.6f, 1e-3f);
        EXPECT_NEAR(scroll.horizontalLimits.y + half, 50, 1e-3f);
        // The barrack end of a path keeps its height over the base's bottom, the portal end
        // its place under the base's top.
        ASSERT_EQ(path.localPoints.size(), 3u);
        const float originY = walkers.anchoredPosition().y;
        EXPECT_NEAR(originY, f.base.height - 540, 1e-3f);
        // With a base 960 high the origin is 420, so the first point is stored as 250 - 420 =
        // -170, and adding the origin gives 250 back.
        EXPECT_NEAR(path.localPoints[0].y + originY, 250, 1e-3f);
        EXPECT_NEAR(path.localPoints[1].y + originY, 430, 1e-3f);
        EXPECT_EQ(path.localPoints[2], (engine::Vec2{0, 380}));
        EXPECT_EQ(path.localPoints[0].x, -360);
        // A point of the field on screen is in the camera's viewport.
        const engine::Vec2 mid = camera.ViewportToScreen({0.5f, 0.5f});
        EXPECT_NEAR(mid.x, (f.field.x + f.field.width / 2) * f.scale, 0.5f);
        // The two y axes run in opposite directions, hence the subtraction from the screen's
        // height.
        EXPECT_NEAR(mid.y, screen.y - (f.field.y + f.field.height / 2) * f.scale, 0.5f);
    }
}

}  // namespace
