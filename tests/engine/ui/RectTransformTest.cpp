/*
 * Checks where rects end up on the canvas and on the screen, how a canvas picks its scale and how
 * points convert between a rect and the screen. The tests build a small tree of rects, change
 * anchors, pivots, scales or the screen size, and compare the results with numbers worked out by
 * hand. A rect's size is the span between its anchors plus sizeDelta, and anchoredPosition places
 * its pivot relative to the anchors. Canvas y runs up while screen y runs down.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFixture.h"

using engine::Canvas;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vec2;
using testing_support::UiFixture;

namespace {

// Allows a thousandth of a unit, since the rects come out of float scaling; what tells in a
// failure message which check it was.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

struct Placement {
    const char* name;
    // Places `r` under `parent` (a centred 200 x 100 rect at (10, 20) on the canvas).
    std::function<void(RectTransform& r, RectTransform& parent)> place;
    bool onCanvas;  // r hangs on the canvas, not on `parent`
    // The expected canvas rect, given the canvas size in units.
    std::function<Rect(Vec2 canvas)> expected;
};
void PrintTo(const Placement& c, std::ostream* os) {
    *os << c.name;
}

class RectPlacementTest : public UiFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(RectPlacementTest, WorldRectFollowsAnchorsPivotAndParentsAtTwoScreenSizes) {
    const Placement& c = GetParam();
    Canvas& canvas = MakeCanvas("Canvas");  // 1080 x 1920 reference, width matched
    RectTransform& parent = MakeRect("Parent", canvas.Object(), {10, 20}, {200, 100});
    RectTransform& r =
        RectTransform::Of(Make("R", c.onCanvas ? &canvas.Object() : &parent.Object()));
    // Applied once, before the screen size changes, so both sizes below must come out right from
    // the same settings.
    c.place(r, parent);

    struct ScreenCase {
        int w, h;
        Vec2 canvasSize;
    };
    // Width is matched, so a taller phone gets a taller canvas at the same width.
    for (ScreenCase s :
         {ScreenCase{1080, 1920, {1080, 1920}}, ScreenCase{540, 1200, {1080, 2400}}}) {
        Screen::SetSize(s.w, s.h);
        const std::string what = std::to_string(s.w) + "x" + std::to_string(s.h);
        ExpectRect(r.WorldRect(), c.expected(s.canvasSize), what);
        // The screen rect is the canvas rect scaled to pixels, with y measured down.
        const float k = float(s.w) / 1080;
        // For CentredOnCanvas at 540 x 1200, k is 0.5 and this rect is (450, 1170, 200, 100). Its
        // top edge, 1270, gives a screen y of 1200 - 635 = 565, so the screen rect is (225, 565,
        // 100, 50).
        const Rect world = r.WorldRect();
        ExpectRect(r.ScreenRect(),
                   {world.x * k, float(s.h) - world.max().y * k, world.width * k, world.height * k},
                   what + " screen");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RectPlacementTest,
    ::testing::Values(Placement{"CentredOnCanvas",
                                [](RectTransform& r, RectTransform&) {
                                    r.anchoredPosition({10, 20});
                                    r.sizeDelta({200, 100});
                                },
                                true,
                                [](Vec2 c) {
                                    // Anchors and pivot are left at the centre, so the left edge
                                    // is c.x / 2 + 10 - 100 and the bottom edge c.y / 2 + 20 - 50.
                                    // Parent, used by the later cases, has this same rect.
                                    return Rect{c.x / 2 - 90, c.y / 2 - 30, 200, 100};
                                }},
                      Placement{"StretchedWithMargins",
                                [](RectTransform& r, RectTransform&) {
                                    r.SetAnchors({0, 0}, {1, 1});
                                    // With the anchors in opposite corners sizeDelta is added to
                                    // the canvas size; -40 and -60 are split between two sides,
                                    // which leaves margins of 20 and 30.
                                    r.sizeDelta({-40, -60});
                                },
                                true,
                                [](Vec2 c) {
                                    return Rect{20, 30, c.x - 40, c.y - 60};
                                }},
                      Placement{"TopLeftCorner",
                                [](RectTransform& r, RectTransform&) {
                                    r.SetAnchors({0, 1}, {0, 1});
                                    r.pivot({0, 1});
                                    r.anchoredPosition({30, -40});
                                    r.sizeDelta({100, 50});
                                },
                                true,
                                [](Vec2 c) {
                                    // The pivot is the top left corner, at y = c.y - 40; the
                                    // height of 50 takes the bottom edge down to c.y - 90.
                                    return Rect{30, c.y - 90, 100, 50};
                                }},
                      Placement{"BottomStrip",
                                [](RectTransform& r, RectTransform&) {
                                    r.SetAnchors({0, 0}, {1, 0});
                                    r.pivot({0.5f, 0});
                                    r.anchoredPosition({0, 100});
                                    // The anchors span the full width but no height, so 0 means as
                                    // wide as the canvas and 300 is the height itself.
                                    r.sizeDelta({0, 300});
                                },
                                true,
                                [](Vec2 c) {
                                    return Rect{0, 100, c.x, 300};
                                }},
                      Placement{"InParentsTopRightCorner",
                                [](RectTransform& r, RectTransform&) {
                                    r.SetAnchors({1, 1}, {1, 1});
                                    r.pivot({1, 1});
                                    r.anchoredPosition({-5, -5});
                                    r.sizeDelta({50, 50});
                                },
                                false,
                                [](Vec2 c) {
                                    // Parent's top right corner is (c.x / 2 + 110, c.y / 2 + 70).
                                    // Going 5 in from it and then 50 more for the size gives the
                                    // 55.
                                    return Rect{c.x / 2 + 110 - 55, c.y / 2 + 70 - 55, 50, 50};
                                }},
                      Placement{"StretchedOverHalfOfParent",
                                [](RectTransform& r, RectTransform&) {
                                    r.SetAnchors({0.5f, 0}, {1, 1});
                                    r.sizeDelta({0, 0});
                                },
                                false,
                                [](Vec2 c) {
                                    // The anchors run from Parent's middle to its right edge: half
                                    // of 200 is 100 wide, starting at c.x / 2 - 90 + 100.
                                    return Rect{c.x / 2 + 10, c.y / 2 - 30, 100, 100};
                                }},
                      Placement{"UnderAParentScaledAboutItsPivot",
                                [](RectTransform& r, RectTransform& parent) {
                                    // The child is laid out in Parent's unscaled 200 x 100 rect
                                    // and scaled afterwards. Parent's pivot, at (c.x / 2 + 10, c.y
                                    // / 2 + 20), stays where it is.
                                    parent.localScale({2, 3});
                                    r.SetAnchors({1, 1}, {1, 1});
                                    r.pivot({1, 1});
                                    r.sizeDelta({50, 50});
                                },
                                false,
                                // (50..100, 0..50) around the parent's pivot, scaled by (2, 3).
                                [](Vec2 c) {
                                    return Rect{c.x / 2 + 10 + 100, c.y / 2 + 20, 100, 150};
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    int w, h;
    Canvas::ScaleMode mode;
    Canvas::ScreenMatchMode match;
    // 0 follows the width, 1 the height, and values between blend the two. NarrowExpand passes 0
    // and still gets the height's fit, so Expand does not go by it.
    float matchWidthOrHeight;
    float expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorFitsTheReferenceToTheScreen) {
    const ScaleCase& c = GetParam();
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.uiScaleMode = c.mode;
    canvas.screenMatchMode = c.match;
    canvas.matchWidthOrHeight = c.matchWidthOrHeight;
    canvas.scaleFactor = 2;  // read only at a constant pixel size
    // Set after the canvas fields, with no frame before the read, so ScaleFactor has to answer for
    // the settings as they are now.
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-4f);
    // The root rect is the whole screen in canvas units.
    Vec2 size = RectTransform::Of(canvas.Object()).Size();
    // Units times scale must give back the pixels: at a constant factor of 2, a 1280 x 720 screen
    // is 640 x 360 units.
    EXPECT_NEAR(size.x * c.expected, float(c.w), 1e-2f);
    EXPECT_NEAR(size.y * c.expected, float(c.h), 1e-2f);
}

using Mode = Canvas::ScaleMode;
using Match = Canvas::ScreenMatchMode;
// Against the 1080 x 1920 reference, a 720 x 1920 screen fits by 720 / 1080 = 0.667 in width and
// by 1 in height. Shrink takes the smaller fit and Expand the larger, while halfway gives
// sqrt(0.667 * 1) = 0.8165. The 1280 x 720 window fits by 1.185 and 0.375, so Shrink picks the
// height there.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Reference", 1080, 1920, Mode::ScaleWithScreenSize,
                                Match::MatchWidthOrHeight, 0, 1},
                      ScaleCase{"HalfSize", 540, 960, Mode::ScaleWithScreenSize,
                                Match::MatchWidthOrHeight, 1, 0.5f},
                      ScaleCase{"NarrowMatchWidth", 720, 1920, Mode::ScaleWithScreenSize,
                                Match::MatchWidthOrHeight, 0, 720.0f / 1080},
                      ScaleCase{"NarrowMatchHeight", 720, 1920, Mode::ScaleWithScreenSize,
                                Match::MatchWidthOrHeight, 1, 1},
                      // Halfway between in logarithms: the geometric mean of the two fits.
                      ScaleCase{"NarrowMatchHalfway", 720, 1920, Mode::ScaleWithScreenSize,
                                Match::MatchWidthOrHeight, 0.5f, 0.816497f},
                      ScaleCase{"NarrowShrink", 720, 1920, Mode::ScaleWithScreenSize, Match::Shrink,
                                0, 720.0f / 1080},
                      ScaleCase{"NarrowExpand", 720, 1920, Mode::ScaleWithScreenSize, Match::Expand,
                                0, 1},
                      ScaleCase{"DesktopWindowShrink", 1280, 720, Mode::ScaleWithScreenSize,
                                Match::Shrink, 0, 720.0f / 1920},
                      ScaleCase{"ConstantPixelSize", 1280, 720, Mode::ConstantPixelSize,
                                Match::MatchWidthOrHeight, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, CanvasOfNoSizeKeepsAUsableScale) {
    Canvas& canvas = MakeCanvas("Canvas");
    // The fit to the reference would be 0 here, a scale that pixels cannot be divided by to get
    // units; the canvas is expected to fall back to 1.
    Screen::SetSize(0, 0);  // a minimised window
    EXPECT_EQ(canvas.ScaleFactor(), 1);
}

TEST_F(UiFixture, NestedCanvasTakesTheRootsUnitsAndIsHiddenWithIt) {
    Canvas& root = MakeCanvas("Root");
    root.screenMatchMode = Canvas::ScreenMatchMode::Shrink;
    auto& panelRect = MakeRect("Panel", root.Object());
    Canvas& panel = panelRect.Object().AddComponent<Canvas>();
    Screen::SetSize(540, 960);
    // The root fits by 540 / 1080 = 960 / 1920 = 0.5, and the nested canvas reports that factor
    // although its own settings were not touched.
    EXPECT_FLOAT_EQ(panel.ScaleFactor(), 0.5f);
    EXPECT_EQ(panel.rootCanvas(), &root);
    EXPECT_EQ(panelRect.Size(), Vec2(200, 200)) << "a lower canvas is an ordinary rect";
    EXPECT_TRUE(panel.IsDrawn());
    // The panel's canvas stays enabled itself; it stops being drawn because of the root.
    root.Enabled(false);
    EXPECT_FALSE(panel.IsDrawn());
}

TEST_F(UiFixture, ScreenAndLocalPointsConvertBothWays) {
    Screen::SetSize(540, 960);
    Canvas& canvas = MakeCanvas("Canvas");
    auto& parent = MakeRect("Parent", canvas.Object(), {100, -50});
    parent.localScale({2, 0.5f});
    auto& r = MakeRect("R", parent.Object(), {30, 40}, {60, 80});
    // anchoredPosition places the pivot, so changing the pivot leaves that point where it was and
    // shifts the rect around it.
    r.pivot({0, 1});

    // The rect's pivot, at its local origin, lands where the chain puts it.
    Vec2 canvasPoint{540 + 100 + 2 * 30, 960 - 50 + 0.5f * 40};
    // The parent's scale stretches the child's offset: x is 540 + 100 + 60 = 700 and y is 960 - 50
    // + 20 = 930. At half scale that is the pixel (350, 960 - 465) = (350, 495).
    EXPECT_EQ(r.LocalToCanvas({0, 0}), canvasPoint);
    EXPECT_EQ(r.LocalToScreen({0, 0}), Vec2(canvasPoint.x / 2, 960 - canvasPoint.y / 2));
    // With the pivot in the top left corner, the 60 x 80 rect covers local x from 0 to 60 and y
    // from -80 to 0. The second point lies inside and the third outside, where the conversion must
    // work as well.
    for (Vec2 p : {Vec2{0, 0}, Vec2{12, -34}, Vec2{-7.5f, 3}}) {
        auto back = r.ScreenToLocal(r.LocalToScreen(p));
        // Asserted rather than expected, because reading an empty optional below would be
        // undefined behaviour.
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, p.x, 1e-3f);
        EXPECT_NEAR(back->y, p.y, 1e-3f);
    }
    EXPECT_EQ(engine::ScreenCenterOf(r), r.ScreenRect().center());
}

TEST_F(UiFixture, PointsUnderARectShrunkToNothingHaveNoLocalPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = MakeRect("Panel", canvas.Object());
    auto& r = MakeRect("R", panel.Object());
    // A scale of 0 sends the whole panel to a single point, so there is no way back from a screen
    // point to a local one. The other direction still works and gives a width of 0.
    panel.localScale({0, 0});
    EXPECT_FALSE(r.ScreenToLocal({540, 960}).has_value());
    EXPECT_EQ(r.ScreenRect().width, 0);
}

TEST_F(UiFixture, SetSizeAccountsForStretchedAnchors) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& panel = MakeRect("Panel", canvas.Object(), {}, {400, 300});
    auto& r = MakeRect("R", panel.Object());
    r.SetAnchors({0, 0}, {1, 0.5f});
    r.SetSize({100, 50});
    // The anchors span 400 x 150 of the panel, its whole width and half its height, so a size of
    // 100 x 50 needs 100 - 400 and 50 - 150.
    EXPECT_EQ(r.sizeDelta(), Vec2(-300, -100));
    EXPECT_EQ(r.Size(), Vec2(100, 50));
}

// A size is kept between frames, so each thing it depends on must be seen changing, however far
// up the tree it is.
TEST_F(UiFixture, SizeFollowsEveryChangeAboveIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& outer = MakeRect("Outer", canvas.Object(), {}, {400, 300});
    auto& inner = MakeRect("Inner", outer.Object());
    inner.SetAnchors({0, 0}, {1, 1});
    inner.sizeDelta({-100, -50});
    auto& leaf = MakeRect("Leaf", inner.Object());
    leaf.SetAnchors({0, 0}, {0.5f, 1});
    leaf.sizeDelta({0, 0});
    auto& other = MakeRect("Other", canvas.Object(), {}, {80, 60});
    // Inner is 400 - 100 by 300 - 50, and leaf takes half of its width: 150 x 250. This read also
    // gives leaf a size to keep, which the changes below must then replace.
    ASSERT_EQ(leaf.Size(), Vec2(150, 250));

    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 expected;
    };
    // The steps build on one another and must stay in this order. Each expected size differs from
    // the one before it, so a size that was not renewed fails its step.
    const Change changes[] = {
        {"a grandparent's size",
         [&] {
             // Inner grows to 500 x 250, and half of that width is 250.
             outer.sizeDelta({600, 300});
         },
         {250, 250}},
        {"a parent's anchors",
         [&] {
             // Inner now spans half of 600, less 100, which is 200; leaf has half of that.
             inner.SetAnchors({0, 0}, {0.5f, 1});
         },
         {100, 250}},
        {"its own anchors",
         [&] {
             // Leaf now spans the whole of inner, 200 x 250.
             leaf.anchorMax({1, 1});
         },
         {200, 250}},
        {"a new parent", [&] { leaf.Object().SetParent(&other.Object(), false); }, {80, 60}},
        {"the screen",
         [&] {
             // With anchors in opposite corners and no sizeDelta, leaf takes the size of whatever
             // it hangs on. The screen is half the reference, so the canvas stays 1080 x 1920
             // units.
             leaf.Object().SetParent(&canvas.Object(), false);
             Screen::SetSize(540, 960);
         },
         {1080, 1920}},
        {"the canvas scale",
         [&] {
             // The fixed factor replaces the fit to the screen: 540 / 2 = 270 and 960 / 2 = 480.
             canvas.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
             canvas.scaleFactor = 2;
         },
         {270, 480}},
        {"the canvas scale again", [&] { canvas.scaleFactor = 4; }, {135, 240}},
        {"the reference resolution",
         [&] {
             // This reference makes the two fits differ, 540 / 270 = 2 and 960 / 240 = 4. Matching
             // the width gives 2 here, matching the height in the next step gives 4, and Shrink
             // then returns to the smaller, 2.
             canvas.uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
             canvas.referenceResolution = {270, 240};
         },
         {270, 480}},
        {"the match", [&] { canvas.matchWidthOrHeight = 1; }, {135, 240}},
        {"the screen match mode",
         [&] { canvas.screenMatchMode = Canvas::ScreenMatchMode::Shrink; },
         {270, 480}},
    };
    for (const Change& c : changes) {
        // No frame runs between the change and the read, so the new size must be there at once.
        c.apply();
        EXPECT_EQ(leaf.Size(), c.expected) << c.what;
    }
}

}  // namespace
