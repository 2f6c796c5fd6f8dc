/*
 * Checks that the world size of a camera's view follows from its half height and the screen's
 * proportions, wherever the camera stands.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"
#include "vorn/utils/Camera_Extensions.h"

using testing_support::EngineFixture;

class Camera_ExtensionsTest : public EngineFixture {
protected:
    // The screen size is global, so it is put back for the tests that follow.
    ~Camera_ExtensionsTest() override { engine::Screen::SetSize(720, 1280); }
};

TEST_F(Camera_ExtensionsTest, WorldSizeIsWhatTheCameraShowsWhereverItStands) {
    struct Case {
        int width, height;
        float halfHeight;
        engine::Vec2 position;
        float expectedWidth, expectedHeight;
    };
    // The height is twice the half height, and the width is that times the screen's width over its
    // height: 10 * 720 / 1280 = 5.625 in the first row, 6 * 800 / 600 = 8 in the last.
    for (const Case& c :
         {Case{720, 1280, 5, {0, 0}, 5.625f, 10}, Case{1280, 720, 5, {0, 0}, 160.0f / 9.0f, 10},
          Case{1000, 1000, 2.5f, {-40, 13}, 5, 5},
          // Far from the origin the corner points are large; the size is not.
          Case{800, 600, 3, {262.7f, -139.2f}, 8, 6}}) {
        engine::Screen::SetSize(c.width, c.height);
        auto& o = Make("camera");
        o.Position(c.position);
        auto& camera = o.AddComponent<engine::Camera>(c.halfHeight);
        engine::Vec2 size = Vorn::Camera_Extensions::GetWorldSize(camera);
        // The tolerance leaves room for rounding: near 262.7 neighbouring floats are about 3e-5
        // apart.
        EXPECT_NEAR(size.x, c.expectedWidth, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(size.y, c.expectedHeight, 1e-4f) << c.width << "x" << c.height;
    }
}

TEST_F(Camera_ExtensionsTest, WorldSizeIsNeverNegative) {
    engine::Screen::SetSize(640, 480);
    // A negative half height turns the view over, but the size stays positive: 8 high and about
    // 10.67 wide.
    auto& camera = Make("camera").AddComponent<engine::Camera>(-4.0f);
    engine::Vec2 size = Vorn::Camera_Extensions::GetWorldSize(camera);
    EXPECT_FLOAT_EQ(size.x, 8.0f * 640 / 480);
    EXPECT_FLOAT_EQ(size.y, 8.0f);
}
