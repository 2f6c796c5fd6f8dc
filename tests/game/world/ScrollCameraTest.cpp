#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/world/ScrollCamera.h"
#include "support/EngineFixture.h"

using testing_support::EngineFixture;

class ScrollCameraTest : public EngineFixture {
protected:
    ScrollCameraTest() {
        engine::Screen::SetSize(800, 400);
        auto& o = Make("Camera");
        camera = &o.AddComponent<engine::Camera>(5.0f);
        scroll = &Make("Scroll").AddComponent<game::ScrollCamera>();
        scroll->cameraToMove = camera;
    }
    ~ScrollCameraTest() override { engine::Screen::SetSize(720, 1280); }
    engine::PointerInput& pointer() { return engine::PointerInput::Of(engine); }
    float X() { return camera->Object().Position().x; }

    engine::Camera* camera = nullptr;
    game::ScrollCamera* scroll = nullptr;
};

TEST_F(ScrollCameraTest, DragLeftMovesTheViewRightWithinTheLimitsAndHoldsYAtZero) {
    camera->Object().Position({0, 3});
    pointer().PointerDown({600, 200});
    Frames(1);
    pointer().PointerMove({200, 200});  // half a screen to the left
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FLOAT_EQ(camera->Object().Position().y, 0);
    pointer().PointerMove({-600, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 10) << "held at the limit";
    pointer().PointerMove({-200, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 5) << "dragging back moves it at once";
    pointer().PointerUp({-200, 200});
    Frames(1);
    EXPECT_FALSE(scroll->isDragging);
}

TEST_F(ScrollCameraTest, PressAndReleaseInOneFrameMoveNothing) {
    pointer().PointerDown({600, 200});
    pointer().PointerUp({100, 200});
    Frames(2);
    EXPECT_FALSE(scroll->isDragging);
    EXPECT_FLOAT_EQ(X(), 0);
}
