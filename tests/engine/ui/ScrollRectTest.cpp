/*
 * Drives a scrolling list with drags, clicks and wheel notches, and checks how far the content
 * moved and which rows counted a click. SetUp builds the list and lets its layout settle; the
 * tests then aim through RowCenter and read the scroll from the content's anchoredPosition, whose
 * y runs from 0 to 400.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::RectTransform;
using engine::ScreenCenterOf;
using engine::Vec2;
using testing_support::UiFixture;

namespace {

// A 400-high viewport over eight 100-high rows, each a button.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        auto& canvas = MakeCanvas("Canvas");
        viewport = &MakeRect("Viewport", canvas.Object(), {}, {400, 400});
        viewport->Object().AddComponent<engine::Image>();
        viewport->Object().AddComponent<engine::RectMask2D>();
        scroll = &viewport->Object().AddComponent<engine::ScrollRect>();
        content = &MakeRect("Content", viewport->Object());
        // With anchors and pivot on the top edge, anchoredPosition().y is the distance scrolled
        // from the start. The width stretches with the viewport, and fitContentHeight replaces the
        // zero height with 8 * 100 = 800.
        content->SetAnchors({0, 1}, {1, 1});
        content->pivot({0.5f, 1});
        content->sizeDelta({0, 0});
        auto& layout = content->Object().AddComponent<engine::VerticalLayoutGroup>();
        layout.fitContentHeight = true;
        layout.childControlWidth = true;
        // Each button keeps a reference into clicks; the width of 0 is left for childControlWidth
        // to fill.
        for (int i = 0; i < 8; ++i)
            MakeButton("Row" + std::to_string(i), content->Object(), clicks[i], {}, {0, 100});
        scroll->content(content);
        Frames(2);
    }
    // Reads where the row is now, so the result changes as the content scrolls. Keep a copy to aim
    // at a fixed point of the screen.
    Vec2 RowCenter(int i) {
        return ScreenCenterOf(
            *content->Object().Find("Row" + std::to_string(i))->GetComponent<RectTransform>());
    }
    // The fourth step lands on the end point itself, so the whole distance is dragged before the
    // release.
    void Drag(Vec2 from, Vec2 to) {
        Pointer().PointerDown(from);
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            Pointer().PointerMove(Vec2::Lerp(from, to, float(step) / 4));
            Frames(1);
        }
        Pointer().PointerUp(to);
        Frames(1);
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    int clicks[8] = {};
};

TEST_F(ScrollRectTest, DragMovesTheContentWithTheFingerAndClicksNothing) {
    Vec2 start = RowCenter(1);
    Drag(start, start - Vec2{0, 150});  // the finger moves up the screen
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
    for (int c : clicks) EXPECT_EQ(c, 0);
    EXPECT_EQ(RowCenter(1).y, start.y - 150);
}

TEST_F(ScrollRectTest, ContentStopsAtItsEnds) {
    Vec2 start = RowCenter(2);
    Drag(start, start - Vec2{0, 900});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400) << "800 of rows in a 400 viewport";
    Drag(start, start + Vec2{0, 900});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, TapStillClicksAndRowsScrolledOutCannotBePressed) {
    ClickAt(RowCenter(0));
    EXPECT_EQ(clicks[0], 1);
    Vec2 row0 = RowCenter(0);
    // Row 3's centre starts 350 below the viewport's top. After scrolling 200, row 0's centre is
    // at 50 - 200 = -150, outside the mask, and row 2's is at 250 - 200 = 50, where row 0's was.
    Drag(RowCenter(3), RowCenter(3) - Vec2{0, 200});
    ClickAt(RowCenter(0));  // above the viewport now
    EXPECT_EQ(clicks[0], 1);
    ClickAt(row0);  // where row 0 was: row 2 is there now
    EXPECT_EQ(clicks[2], 1);
}

TEST_F(ScrollRectTest, WheelUnderThePointerScrollsWithinTheEnds) {
    scroll->wheelStep = 100;
    Pointer().PointerMove(RowCenter(1));
    Pointer().Wheel(-3);  // towards the end: three rows on
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
    // A frame without a new notch: a wheel delta left over from the last one would move the
    // content on to 400.
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300) << "a notch scrolls once";
    // 300 + 5 * 100 would be 800, but the end is at 800 - 400 = 400.
    Pointer().Wheel(-5);
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400) << "held at the last row";
    Pointer().Wheel(10);
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0) << "held at the first row";
    Pointer().PointerMove({5000, 5000});  // off the viewport
    Pointer().Wheel(-2);
    Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, ScrollToStartShowsTheFirstRow) {
    Vec2 start = RowCenter(2);
    Drag(start, start - Vec2{0, 250});
    // Without a real scroll first, the check for 0 below would pass on its own.
    ASSERT_FLOAT_EQ(content->anchoredPosition().y, 250);
    scroll->ScrollToStart();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

}  // namespace
