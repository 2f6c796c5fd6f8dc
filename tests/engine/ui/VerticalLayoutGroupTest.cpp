/*
 * Checks where a vertical layout group puts its rows, how wide it makes them and how high it makes
 * itself. The parameterised test builds the same group for each LayoutCase, changes only
 * alignment, width control and height fitting, and compares the rows' edges with the expected
 * ones. A separate test adds a row and clicks its future place before any frame has run, which
 * ties the layout to the order of work within a frame.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiFixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;
using engine::VerticalLayoutGroup;
using testing_support::UiFixture;

namespace {

// Row edges relative to the group's top-left corner, in canvas units, y down.
struct Edges {
    float left, top, width, height;
    // Compares floats exactly, which suits expected values that are whole numbers.
    bool operator==(const Edges&) const = default;
};
// Lets a failed EXPECT_EQ print the edges as numbers.
std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{" << e.left << ", " << e.top << ", " << e.width << ", " << e.height << "}";
}

struct LayoutCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    TextAnchor alignment;
    bool controlWidth;
    bool fitHeight;
    std::vector<Edges> rows;  // the active rows: heights 100 and 200, widths 100 and 300
    float groupHeight;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// UiFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, StacksActiveChildrenFromTheTop) {
    const LayoutCase& c = GetParam();
    auto& canvas = MakeCanvas("Canvas");
    auto& groupRect = MakeRect("Group", canvas.Object(), {50, 50}, {400, 1000});
    auto& group = groupRect.Object().AddComponent<VerticalLayoutGroup>();
    group.spacing = 5;
    // The order is left, right, top, bottom, as the expected edges show: rows start 10 from the
    // left and 30 from the top, and at the lower right they end at 400 - 20 = 380 and 1000 - 40 =
    // 960.
    group.padding = {10, 20, 30, 40};
    group.childAlignment = c.alignment;
    group.childControlWidth = c.controlWidth;
    group.fitContentHeight = c.fitHeight;
    std::vector<RectTransform*> rows;
    rows.push_back(&MakeRect("A", groupRect.Object(), {}, {100, 100}));
    // Stands between the two active rows. If it were counted, B would move down by its height and
    // one more spacing, 55 in all.
    MakeRect("Hidden", groupRect.Object(), {}, {100, 50}).Object().SetActive(false);
    // The layout must overwrite this position.
    rows.push_back(&MakeRect("B", groupRect.Object(), {77, 77}, {300, 200}));
    rows.back()->pivot({0, 0});  // a pivot of its own must not move it
    Frames(2);

    const Rect g = groupRect.WorldRect();
    EXPECT_FLOAT_EQ(g.height, c.groupHeight);
    std::vector<Edges> edges;
    for (auto* r : rows) {
        Rect w = r->WorldRect();
        // World y grows upwards, so the top edge is measured down from the group's upper edge,
        // max().y, to the row's.
        edges.push_back({w.x - g.x, g.max().y - w.max().y, w.width, w.height});
    }
    EXPECT_EQ(edges, c.rows);
}

// B's top is 30 + 100 + 5 = 135 when rows start at the top. The padding leaves 400 - 30 = 370 of
// width, so centred rows start at 10 + (370 - 100) / 2 = 145 and 10 + (370 - 300) / 2 = 45, and
// controlled ones are 370 wide. A fitted group has no free height, so MiddleCenter still starts at
// 30.
INSTANTIATE_TEST_SUITE_P(Alignments, LayoutTest,
                         ::testing::Values(LayoutCase{"UpperLeft",
                                                      TextAnchor::UpperLeft,
                                                      false,
                                                      false,
                                                      {{10, 30, 100, 100}, {10, 135, 300, 200}},
                                                      1000},
                                           LayoutCase{
                                               "UpperCenter",
                                               TextAnchor::UpperCenter,
                                               false,
                                               false,
                                               {{10 + 135, 30, 100, 100}, {10 + 35, 135, 300, 200}},
                                               1000},
                                           // Free height 1000 - 70 - 305 = 625 goes above the rows.
                                           LayoutCase{"LowerRight",
                                                      TextAnchor::LowerRight,
                                                      false,
                                                      false,
                                                      {{280, 655, 100, 100}, {80, 760, 300, 200}},
                                                      1000},
                                           LayoutCase{"ControlledWidth",
                                                      TextAnchor::UpperLeft,
                                                      true,
                                                      false,
                                                      {{10, 30, 370, 100}, {10, 135, 370, 200}},
                                                      1000},
                                           LayoutCase{"FittedHeight",
                                                      TextAnchor::MiddleCenter,
                                                      false,
                                                      true,
                                                      {{145, 30, 100, 100}, {45, 135, 300, 200}},
                                                      30 + 100 + 5 + 200 + 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, RowAddedThisFrameIsInPlaceBeforeItsFirstPressIsHitTested) {
    auto& canvas = MakeCanvas("Canvas");
    auto& list = MakeRect("List", canvas.Object(), {}, {400, 1000});
    list.Object().AddComponent<VerticalLayoutGroup>();
    int first = 0, second = 0;
    MakeButton("Row0", list.Object(), first, {}, {400, 100});
    // Row0 must be in its final place before its centre is measured.
    Frames(2);
    auto& row0 = *list.Object().Find("Row0")->GetComponent<RectTransform>();
    // The next row's place: right under the first.
    Vec2 below = engine::ScreenCenterOf(row0) + Vec2{0, 100};

    // Row1 is created at the list's centre, and only the layout moves it under Row0. No frame runs
    // before the click, so Row1 counts it only if the layout goes before the hit test in the next
    // frame.
    MakeButton("Row1", list.Object(), second, {}, {400, 100});
    Pointer().Click(below);
    Frames(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

}  // namespace
