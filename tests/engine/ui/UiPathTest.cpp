/*
 * Checks that a path's local points are converted rightly into its parent's space and into the
 * anchored positions of a walker elsewhere, and that a tween along it keeps its speed. SetUp gives
 * the path rect an offset and a scale, so a conversion that skips either gives wrong numbers.
 */
#include "engine/ui/UiPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiTweens.h"

using engine::RectTransform;
using engine::UiPath;
using engine::Vec2;
using testing_support::UiFixture;

namespace {

class UiPathTest : public UiFixture {
protected:
    void SetUp() override {
        auto& canvas = MakeCanvas("Canvas");
        area = &MakeRect("Area", canvas.Object(), {0, -200}, {800, 1200});
        auto& pathRect = MakeRect("Path", area->Object(), {100, 50}, {10, 10});
        pathRect.localScale({2, 2});
        path = &pathRect.Object().AddComponent<UiPath>(
            std::vector<Vec2>{{0, 0}, {10, 0}, {10, 20}, {-30, 40}});
    }
    RectTransform* area = nullptr;
    UiPath* path = nullptr;
};

TEST_F(UiPathTest, PointsAreInTheParentsSpaceFollowingThePathRect) {
    EXPECT_EQ(path->count(), 4u);
    // Each local point is scaled by 2 and then shifted by (100, 50): (-30, 40) becomes (100 - 60,
    // 50 + 80) = (40, 130). The area's own offset of -200 must not show here.
    EXPECT_EQ(path->Points(), (std::vector<Vec2>{{100, 50}, {120, 50}, {120, 90}, {40, 130}}));
    EXPECT_EQ(path->Point(3), Vec2(40, 130));
    EXPECT_THROW(path->Point(4), engine::IndexOutOfRangeError);
}

TEST_F(UiPathTest, PointsForAWalkerAreItsAnchoredPositionsOverThePathPoints) {
    // A walker hanging elsewhere, anchored at its parent's bottom edge.
    auto& holder = MakeRect("Holder", area->Object(), {-50, 70}, {300, 300});
    auto& walker = MakeRect("Walker", holder.Object(), {}, {20, 20});
    walker.SetAnchors({0.5f, 0}, {0.5f, 0});
    auto pathRect = path->Object().GetComponent<RectTransform>();
    const auto points = path->PointsFor(walker);
    ASSERT_EQ(points.size(), 4u);
    for (size_t i = 0; i < points.size(); ++i) {
        // Both points are compared in canvas space, the one space the two rects share. With
        // centred pivots the first anchored position is (100 + 50, 50 - 70 + 150) = (150, 130),
        // the 150 being half the holder's height.
        walker.anchoredPosition(points[i]);
        Vec2 at = walker.LocalToCanvas({0, 0});
        Vec2 want = pathRect->LocalToCanvas(path->localPoints[i]);
        EXPECT_NEAR(at.x, want.x, 1e-3f) << i;
        EXPECT_NEAR(at.y, want.y, 1e-3f) << i;
    }
}

TEST_F(UiPathTest, WalkerTweenedAtASpeedReachesThePointInDistanceOverSpeed) {
    auto& walker = MakeRect("Walker", area->Object(), path->Point(0), {20, 20});
    bool done = false;
    // (100, 50) to (120, 50): 20 units at 40 units a second is half a second.
    TweenAnchoredPositionAtSpeed(walker, path->Point(1), 40)
        .SetEase(engine::Ease::Linear)
        .OnComplete([&] { done = true; });
    // 15 frames make a quarter of a second, so 10 of the 20 units. The tolerance of 0.5 is less
    // than one frame's travel, 40 / 60 = 0.67.
    Frames(15, 1.0 / 60);
    EXPECT_FALSE(done);
    EXPECT_NEAR(walker.anchoredPosition().x, 110, 0.5f);
    Frames(15, 1.0 / 60);
    EXPECT_TRUE(done);
    EXPECT_EQ(walker.anchoredPosition(), Vec2(120, 50));
    // A speed of zero would give no finite duration, so it is refused with an exception.
    EXPECT_THROW(TweenAnchoredPositionAtSpeed(walker, {}, 0), engine::InvalidOperationError);
}

}  // namespace
