/*
 * Runs a skeleton as a component of a scene object, checking that engine frames drive its clock
 * and that its world mesh follows the object's placement, the skin and the renderer's colour.
 * Tests either run frames, which advance and pose the skeleton, or change something and call
 * Refresh to see it without a frame. The mesh is then collected into a fresh list and its vertices
 * are inspected.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A bone on the root, 1 up, turning a full circle in 4 s; a unit square on it.
constexpr const char* kSpinner = R"({
  "version": 1, "name": "spinner",
  "bones": [{"name": "root"}, {"name": "top", "parent": "root", "y": 1}],
  "slots": [{"name": "box", "bone": "top", "attachment": "box"}],
  "skins": {"default": {"attachments": {"box": {"box":
    {"type": "polygon", "vertices": [0,0, 1,0, 1,1, 0,1], "color": "#00ff00"}}}},
    "blue": {"attachments": {"box": {"box":
    {"type": "polygon", "vertices": [0,0, 1,0, 1,1, 0,1], "color": "#0000ff"}}}}},
  "animations": {"spin": {"bones": {"top": {"rotate": [{"time": 0, "angle": 0}, {"time": 4, "angle": 360}]}}}}
})";

class SkeletonAnimationTest : public testing_support::EngineFixture {
protected:
    // The data comes before the component, which is constructed from it, and the object before the
    // reference to the component it holds.
    std::shared_ptr<const SkeletonData> data = SkeletonData::Parse(kSpinner, "spinner.json");
    SceneObject& unit = Make("unit");
    SkeletonAnimation& anim = unit.AddComponent<SkeletonAnimation>(data);

    std::vector<Vertex> WorldMesh() {
        std::vector<Vertex> out;
        anim.BuildWorldMesh(out);
        return out;
    }
};

TEST_F(SkeletonAnimationTest, FramesAdvanceTheAnimationByTheScaledGameTime) {
    anim.state().SetAnimation(0, "spin", true);
    Frames(60);  // 1 s
    EXPECT_NEAR(anim.state().TrackTime(0), 1, 1e-4f);
    // A quarter of the 4 s turn: 360 / 4 = 90 degrees after one second.
    EXPECT_NEAR(anim.Posed().Bones()[size_t(anim.Posed().Data().FindBone("top"))].WorldRotation(),
                90, 1e-2f);

    // 60 frames at half scale add only 0.5 to the 1 s already played, and at scale 0 frames add
    // nothing.
    engine.TimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(anim.state().TrackTime(0), 1.5f, 1e-4f);
    engine.TimeScale(0);
    Frames(10);
    EXPECT_NEAR(anim.state().TrackTime(0), 1.5f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, TheClockStandsStillWhileDisabledOrInactive) {
    anim.state().SetAnimation(0, "spin", true);
    Frames(30);
    // The 60 frames passed while disabled are not made up later: 30 before and 30 after give 1 s.
    anim.Enabled(false);
    Frames(60);
    EXPECT_NEAR(anim.state().TrackTime(0), 0.5f, 1e-4f);
    anim.Enabled(true);
    Frames(30);
    EXPECT_NEAR(anim.state().TrackTime(0), 1, 1e-4f);
    // Switching off the object stops the clock just as disabling the component does.
    unit.SetActive(false);
    Frames(30);
    unit.SetActive(true);
    EXPECT_NEAR(anim.state().TrackTime(0), 1, 1e-4f);
    // An animation started later plays from its own start.
    anim.state().SetAnimation(0, "spin", true);
    Frames(15);
    EXPECT_NEAR(anim.state().TrackTime(0), 0.25f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, SkinChangeShowsAtOnceAfterRefresh) {
    // The slots go back to their setup pose after the skin is set, so that the box is looked up in
    // the new skin. Refresh then brings the change into the mesh with no frame run.
    anim.skeleton().SetSkin("blue");
    anim.skeleton().SetSlotsToSetupPose();
    anim.Refresh();
    auto mesh = WorldMesh();
    // A square is two triangles of three vertices each, with no shared ones.
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[0].color, (Color{0, 0, 1, 1}));
}

TEST_F(SkeletonAnimationTest, WorldMeshIsPlacedByTheObjectAndTintedByTheRendererColour) {
    // The square spans x 0 to 1 and y 1 to 2 on its bone. Times -2 and moved by 10, x runs from 8
    // to 10; times 2, y runs from 2 to 4. The tint multiplies the green to (0, 0.5, 0, 0.5).
    unit.LocalPosition({10, 0});
    unit.LocalScale({-2, 2});  // facing the other way, twice as big
    anim.color({1, 0.5f, 1, 0.5f});
    anim.Refresh();
    auto mesh = WorldMesh();
    ASSERT_EQ(mesh.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : mesh) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        EXPECT_EQ(v.color, (Color{0, 0.5f, 0, 0.5f}));
    }
    EXPECT_FLOAT_EQ(minX, 8);
    EXPECT_FLOAT_EQ(maxX, 10);
    EXPECT_FLOAT_EQ(minY, 2);
    EXPECT_FLOAT_EQ(maxY, 4);

    // Takes effect on the next build, without a Refresh.
    anim.visible = false;
    EXPECT_TRUE(WorldMesh().empty());
}

TEST_F(SkeletonAnimationTest, ColourTweenOnTheRendererTintsTheWholeSkeleton) {
    SkeletonAnimation& r = anim;
    TweenColor([&r] { return r.color(); }, [&r](Color c) { r.color(c); }, Color::Red(), 0.05f,
               TweenTarget(&r));
    // Four frames of a 60th are about 0.067 s, past the tween's 0.05, so the colour has reached
    // its end value exactly.
    Frames(4);
    EXPECT_EQ(anim.color(), Color::Red());
    auto mesh = WorldMesh();
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(mesh[0].color, (Color{0, 0, 0, 1}));  // green times red
}

}  // namespace
}  // namespace engine
