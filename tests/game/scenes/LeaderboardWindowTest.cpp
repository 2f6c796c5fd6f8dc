// The leaderboard window of the shipped scene: every entry can be reached, by a drag or the
// wheel, and what scrolls out of the list's area is clipped.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameSceneFixture.h"
#include "vorn/leaderboards/Leaderboards.h"

namespace {

using engine::Rect;
using engine::Vec2;

class LeaderboardWindowTest : public testing_support::GameSceneFixture {
protected:
    // Plays with `count` entries on the test board, and opens the window.
    void Open(int count) {
        Play(false);
        auto* board = engine.Find("Test_LeaderboardService");
        ASSERT_NE(board, nullptr);
        auto* service = board->GetComponent<Vorn::Test_LeaderboardService>();
        service->_entries.clear();
        for (int i = 1; i <= count; ++i)
            service->_entries.push_back({"Orc " + std::to_string(i), {"avatar_1"}, 1000 - i, i});
        Press("LeaderboardButton");
    }
    std::vector<engine::SceneObject*> Rows() { return engine.Find("LeaderboardRows")->Children(); }
    Rect Area() {
        return engine::RectTransform::Of(*engine.Find("LeaderboardEntries")).ScreenRect();
    }
    Rect RowRect(size_t i) { return engine::RectTransform::Of(*Rows().at(i)).ScreenRect(); }
    engine::PointerInput& Pointer() { return engine::PointerInput::Of(engine); }
    void Drag(Vec2 from, Vec2 to) {
        Pointer().PointerDown(from);
        Frames(1);
        for (int step = 1; step <= 8; ++step) {
            Pointer().PointerMove(Vec2::Lerp(from, to, float(step) / 8));
            Frames(1);
        }
        Pointer().PointerUp(to);
        Frames(1);
    }
};

// Screen rects are y down: a rect's y is its top edge.
TEST_F(LeaderboardWindowTest, EveryEntryCanBeScrolledToAndNoFurther) {
    Open(12);
    ASSERT_EQ(Rows().size(), 12u);
    const Rect area = Area();
    EXPECT_NEAR(RowRect(0).y, area.y, 1) << "opens on the first entry";
    EXPECT_GT(RowRect(11).y, area.max().y) << "the last entry starts out of sight";
    const Vec2 middle = area.center();
    Drag(middle, middle - Vec2{0, 3000});  // far past the end
    EXPECT_NEAR(RowRect(11).max().y, area.max().y, 1) << "the last entry, whole, at the bottom";
    EXPECT_LT(RowRect(0).max().y, area.y) << "the first one scrolled out";
    Drag(middle, middle + Vec2{0, 3000});
    EXPECT_NEAR(RowRect(0).y, area.y, 1);
}

TEST_F(LeaderboardWindowTest, TheWheelScrollsTheListUnderThePointer) {
    Open(12);
    const Rect area = Area();
    Pointer().PointerMove(area.center());
    Frames(1);
    Pointer().Wheel(-1);
    Frames(1);
    EXPECT_NEAR(RowRect(1).y, area.y, 1) << "a notch is one entry";
    Pointer().Wheel(-50);
    Frames(1);
    EXPECT_NEAR(RowRect(11).max().y, area.max().y, 1);
    // Closed and opened again, it starts from the top.
    engine.Find("LeaderboardWindow")->SetActive(false);
    Frames(1);
    Press("LeaderboardButton");
    EXPECT_NEAR(RowRect(0).y, Area().y, 1);
}

TEST_F(LeaderboardWindowTest, AFewEntriesStayAtTheTopAndDoNotScroll) {
    Open(2);
    const Rect area = Area();
    Drag(area.center(), area.center() - Vec2{0, 300});
    EXPECT_NEAR(RowRect(0).y, area.y, 1);
    EXPECT_LE(RowRect(1).max().y, area.max().y);
}

}  // namespace
