/*
 * Checks that the physics world holds bodies inside a rectangular band, or inside a box of their
 * own. The fixtures set the band's limits in the world's settings, and each test opts bodies in,
 * sets them moving and steps the simulation with Frames. Thirty frames are half a second here, so
 * a speed of 4 would carry a free body 2 units. Limits are compared exactly or nearly so, since a
 * held body must rest on the edge.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestSupport.h"

using engine::Body2D;
using engine::Vec2;
using testing_support::PhysicsFixture;

namespace {

constexpr float kBottom = 1.0f, kTop = 3.0f;

// Limits only the height, from 1 to 3; the ends along x are left at their defaults.
class Band : public PhysicsFixture {
protected:
    Band() {
        World().Settings().bandBottom = kBottom;
        World().Settings().bandTop = kTop;
    }
    // Holding is opt-in: a body from Unit alone passes through the edges.
    Body2D& Kept(Vec2 at) {
        Body2D& b = Unit(at);
        b.KeepInBand(true);
        return b;
    }
};

struct Push {
    const char* name;
    std::function<void(Body2D&)> push;
    float edge;  // where the body ends
};

class BandPushes : public Band, public ::testing::WithParamInterface<Push> {};

// Starting at height 2, each push would end outside the band: VelocityUp would reach 4 and
// VelocityDown 0. Velocity, MovePosition and a direct move of the object must all end at the same
// edge.
TEST_P(BandPushes, EndsOnTheEdgeAndStopsMovingOut) {
    Body2D& body = Kept({5, 2});
    Frames(1);
    GetParam().push(body);
    Frames(30);
    EXPECT_FLOAT_EQ(body.Position().y, GetParam().edge);
    // The correction has to reach the game object as well as the body, or the two would disagree
    // on where it is.
    EXPECT_FLOAT_EQ(body.Object().Position().y, GetParam().edge);
    EXPECT_NEAR(body.Position().x, 5, 0.5f);  // along the edge, the body is free
    EXPECT_EQ(body.Velocity().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, BandPushes,
                         ::testing::Values(Push{"VelocityUp",
                                                [](Body2D& b) {
                                                    b.Velocity({0, 4});
                                                },
                                                kTop},
                                           Push{"VelocityDown",
                                                [](Body2D& b) {
                                                    b.Velocity({0.1f, -4});
                                                },
                                                kBottom},
                                           Push{"MovePosition",
                                                [](Body2D& b) {
                                                    b.MovePosition({5, 40});
                                                },
                                                kTop},
                                           Push{"DirectMove",
                                                [](Body2D& b) {
                                                    b.Object().Position({5, -7});
                                                },
                                                kBottom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Band, BodiesNotKeptAndBodiesInsideAreLeftAlone) {
    Body2D& free = Unit({0, 2});
    free.Velocity({0, 4});
    Body2D& inside = Kept({10, 2});
    inside.Velocity({0, 0.5f});
    Frames(30);
    EXPECT_GT(free.Position().y, 2 + 1.5f);
    // Half a second at 0.5 is 0.25 up, so the band must not slow a body that stays inside.
    EXPECT_NEAR(inside.Position().y, 2.25f, 1e-3f);
    EXPECT_FLOAT_EQ(inside.Velocity().y, 0.5f);
}

TEST_F(Band, MovingBackInIsNotHeld) {
    Body2D& body = Kept({0, 2});
    // Far outside in one jump; a single frame has to bring it back to the top edge.
    body.Object().Position({0, 9});
    Frames(1);
    ASSERT_FLOAT_EQ(body.Position().y, kTop);
    body.Velocity({0, -1.5f});
    Frames(30);
    EXPECT_NEAR(body.Position().y, kTop - 0.75f, 0.05f);
}

// A crowd shoving one heavy body up against the edge for a long while: neither the body nor
// the crowd squeezes through.
TEST_F(Band, ACrowdCannotShoveThroughTheEdge) {
    Body2D& heavy = Kept({0, 2.5f});
    heavy.Mass(50);
    std::vector<Body2D*> crowd;
    // Ten columns and six rows, the highest at 2.2, so the whole crowd starts below the heavy body
    // and pushes it upwards.
    for (int i = 0; i < 60; ++i)
        crowd.push_back(&Kept({-1.5f + 0.3f * float(i % 10), 1.2f + 0.2f * float(i / 10)}));
    for (int frame = 0; frame < 1200; ++frame) {
        // Aimed afresh every frame, so the pressure never lets up during the 20 seconds.
        for (Body2D* b : crowd) b->Velocity((heavy.Position() - b->Position()).Normalized() * 2);
        Frames(1);
        for (Body2D* b : crowd) ASSERT_LE(b->Position().y, kTop) << "frame " << frame;
        ASSERT_LE(heavy.Position().y, kTop) << "frame " << frame;
    }
}

}  // namespace

namespace {

// The band has ends too, and a body may be kept within a box of its own instead.
class BandBox : public Band {
protected:
    BandBox() {
        World().Settings().bandLeft = -4;
        World().Settings().bandRight = 4;
    }
};

TEST_F(BandBox, TheEndsHoldAsTheEdgesDoAndACornerHoldsBoth) {
    Body2D& right = Kept({3, 2});
    // Unhindered it would reach x = 6, past the end at 4, while its height only rises to about
    // 2.25, inside the band.
    right.Velocity({6, 0.5f});
    Body2D& corner = Kept({0, 2});
    corner.MovePosition({-40, -40});
    Frames(30);
    EXPECT_FLOAT_EQ(right.Position().x, 4);
    EXPECT_EQ(right.Velocity().x, 0);
    EXPECT_GT(right.Position().y, 2) << "free along the end";
    EXPECT_FLOAT_EQ(corner.Position().x, -4);
    EXPECT_FLOAT_EQ(corner.Position().y, kBottom);
}

TEST_F(BandBox, ABodysOwnBoundsTakeThePlaceOfTheBand) {
    Body2D& boss = Unit({1, 2});
    boss.KeepWithin({0, 1.5f}, {2, 2.5f});
    // Giving bounds also switches holding on; KeepInBand(true) was not called.
    EXPECT_TRUE(boss.KeepInBand());
    boss.Velocity({5, 5});
    Body2D& later = Unit({1, 2});
    Frames(30);
    EXPECT_FLOAT_EQ(boss.Position().x, 2);
    EXPECT_FLOAT_EQ(boss.Position().y, 2.5f);
    // Bounds can be set on a body that has already been simulated. From (7, 7) only x is out of
    // this box, so x is pulled back to 0.5 and y stays.
    later.KeepWithin({-1, 0}, {0.5f, 9});
    later.Object().Position({7, 7});
    Frames(1);
    EXPECT_FLOAT_EQ(later.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(later.Position().y, 7) << "within its own box, above the world's band";
}

}  // namespace
