/*
 * Plays pointer events and frames against the camera scroller and checks where the camera ends up.
 * A drag moves the view against the pointer, within horizontal limits. When there is a front to
 * follow, the view pans to it, leaves it while a drag has control, and returns after a delay.
 * Press, move and release need frames between them to count as a drag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/world/ScrollCamera.h"
#include "support/EngineFixture.h"

using testing_support::EngineFixture;

class ScrollCameraTest : public EngineFixture {
protected:
    ScrollCameraTest() {
        // With this screen and a size of 5, the expected values below work out to 80 pixels of
        // drag for one unit of movement.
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
    // 1200 pixels from the press would be 15 units, more than the limit allows.
    pointer().PointerMove({-600, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 10) << "held at the limit";
    // 400 pixels back are 5 units, counted from the limit. Had the 5 units of overshoot been kept,
    // the view would still stand at 10.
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

class ScrollCameraFollowTest : public ScrollCameraTest {
protected:
    ScrollCameraFollowTest() {
        scroll->horizontalLimits = {0, 40};
        scroll->giveBackDelay = 3;
        // Reads the fixture's member on each call, so a test moves the fight by assigning front
        // and ends it by resetting it.
        scroll->front = [this]() -> std::optional<float> { return front; };
    }
    // Positive pixels pull the pointer left and so move the view right. The last frame lets the
    // scroller see the release, and already counts towards the delay.
    void DragBy(float pixels) {
        pointer().PointerDown({400, 200});
        Frames(1);
        pointer().PointerMove({400 - pixels, 200});
        Frames(1);
        pointer().PointerUp({400 - pixels, 200});
        Frames(1);
    }
    std::optional<float> front = 20.0f;
};

TEST_F(ScrollCameraFollowTest, StartsOnTheFrontAndClosesOnItAsItMoves) {
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 20) << "the first frame shows the fight at once";
    front = 24;
    float last = X();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Strictly greater on every frame, yet never beyond 24: the pan may neither stall nor
        // overshoot.
        EXPECT_GT(X(), last) << "a steady pan, frame " << i;
        EXPECT_LE(X(), 24);
        last = X();
    }
    EXPECT_NEAR(X(), 24, 4 * 0.1f) << "most of the way after a second";
    Frames(180);
    EXPECT_NEAR(X(), 24, 0.01f);
    EXPECT_FLOAT_EQ(camera->Object().Position().y, 0);
}

TEST_F(ScrollCameraFollowTest, GivesTheViewBackAFewSecondsAfterTheDrag) {
    Frames(1);
    DragBy(400);  // half the screen: 5 units to the right
    const float dragged = X();
    EXPECT_NEAR(dragged, 25, 1e-4f);
    EXPECT_FALSE(scroll->Following());
    // These 174 frames and the one after the release in DragBy stay under the 180 of the delay;
    // the 12 that follow pass it.
    Frames(int(2.9 * 60));
    EXPECT_FLOAT_EQ(X(), dragged) << "the view stays where the player put it";
    Frames(12);
    EXPECT_TRUE(scroll->Following());
    EXPECT_LT(X(), dragged) << "and then heads back to the fight";
    Frames(5 * 60);
    EXPECT_NEAR(X(), 20, 0.01f);
}

TEST_F(ScrollCameraFollowTest, AHeldPointerKeepsTheViewAndATapDoesNotStopTheFollow) {
    Frames(1);
    pointer().PointerDown({400, 200});
    Frames(1);
    pointer().PointerMove({300, 200});
    Frames(1);
    const float held = X();
    front = 30;
    // Much longer than the 3-second delay, which therefore cannot be running out while the pointer
    // is down.
    Frames(10 * 60);  // held still for ten seconds
    EXPECT_FLOAT_EQ(X(), held);
    pointer().PointerUp({300, 200});
    Frames(6 * 60);  // the delay, then the pan
    EXPECT_NEAR(X(), 30, 0.05f);

    pointer().PointerDown({400, 200});
    Frames(1);
    pointer().PointerUp({400, 200});
    Frames(1);
    EXPECT_TRUE(scroll->Following()) << "a tap without movement leaves the view to the fight";
}

TEST_F(ScrollCameraFollowTest, FarFrontsAreJumpedToAndLimitsHold) {
    struct Case {
        float front, expected;
    };
    // After the first, each case starts where the last one ended. 55 and -5 lie outside the limits
    // of 0 to 40, so the view stops at the edge.
    for (const Case c : std::vector<Case>{{39, 39}, {55, 40}, {-5, 0}, {20, 20}}) {
        front = c.front;
        Frames(1);
        EXPECT_FLOAT_EQ(X(), c.expected) << "front " << c.front << " is far: one frame";
        Frames(60);
    }
    front.reset();
    Frames(60);
    EXPECT_FLOAT_EQ(X(), 20) << "nothing to follow: the view stays";
}
