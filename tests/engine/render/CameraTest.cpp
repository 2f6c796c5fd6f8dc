/*
 * Checks the camera's conversions between world, viewport and screen points, and how the main
 * camera is picked. A fixture fixes the screen size and the camera's place, a table of points is
 * converted in both directions, and two further tests move the camera, reshape the screen and add
 * a rival camera. Screen size and main camera are global state, so the fixture puts them back
 * after each test.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A 800 x 400 screen (aspect 2) and a camera at (3, -1) showing 5 units above and below.
class CameraTest : public testing_support::EngineFixture {
protected:
    // The members below are initialised before this body runs, so the camera exists before the
    // screen gets its test size and has to read that size when asked, not when made.
    CameraTest() {
        savedWidth = Screen::width();
        savedHeight = Screen::height();
        Screen::SetSize(800, 400);
        cameraObject.LocalPosition({3, -1});
    }
    ~CameraTest() override {
        Screen::SetSize(savedWidth, savedHeight);
        // Drops an explicit choice, which would otherwise point at a camera of a finished test.
        Camera::main(nullptr);
    }
    int savedWidth, savedHeight;
    // Must stay declared before the camera, whose initialiser adds the component to this object.
    SceneObject& cameraObject = Make("camera");
    Camera& camera = cameraObject.AddComponent<Camera>(5.0f);
};

void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

struct Conversion {
    Vec2 world, viewport, screen;
};

class CameraConversionTest : public CameraTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(CameraConversionTest, WorldViewportAndScreenAgreeBothWays) {
    // Take the point (8, -3.5): it is 5 right of the centre, 5 / 20 + 0.5 = 0.75, and 2.5 below,
    // 0.5 - 2.5 / 10 = 0.25. On screen that is 0.75 * 800 = 600 and, counted from the top, (1 -
    // 0.25) * 400 = 300.
    const Conversion& c = GetParam();
    ExpectNear(camera.WorldToViewport(c.world), c.viewport);
    ExpectNear(camera.ViewportToWorld(c.viewport), c.world);
    ExpectNear(camera.WorldToScreen(c.world), c.screen);
    ExpectNear(camera.ScreenToWorld(c.screen), c.world);
}

// The view is 20 wide (5 high each way times aspect 2) and 10 high, centred on (3, -1); screen
// y runs down from the top, as the pointer's does.
INSTANTIATE_TEST_SUITE_P(Points, CameraConversionTest,
                         ::testing::Values(Conversion{{3, -1}, {0.5f, 0.5f}, {400, 200}},
                                           Conversion{{-7, -6}, {0, 0}, {0, 400}},
                                           Conversion{{13, 4}, {1, 1}, {800, 0}},
                                           Conversion{{8, -3.5f}, {0.75f, 0.25f}, {600, 300}},
                                           Conversion{{23, -1}, {1.5f, 0.5f}, {1200, 200}}));

TEST_F(CameraTest, FollowsItsObjectAndTheScreenAspect) {
    cameraObject.LocalPosition({0, 0});
    Screen::SetSize(400, 800);  // upright: half as wide as high
    ExpectNear(camera.HalfExtents(), {2.5f, 5});
    ExpectNear(camera.ViewportToWorld({1, 1}), {2.5f, 5});
    SceneObject& rig = Make("rig");
    cameraObject.SetParent(&rig);
    rig.LocalPosition({-4, 0});
    // The camera's own position is still zero, so the -4 comes from its parent alone.
    ExpectNear(camera.ViewportToWorld({0.5f, 0.5f}), {-4, 0});
}

TEST_F(CameraTest, MainIsTheChosenCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), &camera);
    Camera& second = Make("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &camera);
    Camera::main(&second);
    EXPECT_EQ(Camera::main(), &second);

    second.Object().Destroy();
    Frames(1);
    // With the chosen camera gone the choice lapses, and the first enabled one counts again.
    EXPECT_EQ(Camera::main(), &camera);
    camera.Enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera.Enabled(true);
    EXPECT_EQ(Camera::main(), &camera);
}

}  // namespace
}  // namespace engine
