/*
 * Moves bodies through whole engine frames and checks where they, their scene objects and their
 * colliders end up. Tests set a velocity, type, layer or transform, run frames, then read the
 * body, the object and the world's queries, so a broken link between them shows. Motion flows from
 * body to object in a step; a move made straight on the object flows back to the body in the next
 * frame. Expected places are speed times time: a default frame lasts 1/60 s, so 60 frames at speed
 * 1 cover one unit.
 */
#include "engine/physics/Body2D.h"

#include <gtest/gtest.h>

#include <optional>

#include "PhysicsTestSupport.h"
#include "engine/tween/Tweens.h"

using engine::Body2D;
using engine::BodyType;
using engine::Vec2;
using testing_support::PhysicsFixture;

namespace {

// Above the rounding expected over many steps, yet far below one frame of movement, which at speed
// 1 is about 0.0167.
constexpr float kTol = 1e-4f;

// Copies both arguments first, so each expression is evaluated once. A braced Vec2 with a comma
// needs its own parentheses at the call, since the preprocessor splits arguments at commas that
// only braces enclose.
#define EXPECT_VEC_NEAR(a, b, tol)    \
    do {                              \
        Vec2 a_ = (a), b_ = (b);      \
        EXPECT_NEAR(a_.x, b_.x, tol); \
        EXPECT_NEAR(a_.y, b_.y, tol); \
    } while (0)

struct TypeCase {
    BodyType type;
    bool moves;
};

// Adds only the parameter interface, because PhysicsFixture already brings the test base class;
// TestWithParam would bring in a second one.
class BodyTypeMotion : public PhysicsFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(BodyTypeMotion, VelocityIntegratesPositionOverFixedFrames) {
    auto& body = Unit({1, 2}, 0.15f, testing_support::kAllyLayer, GetParam().type);
    body.Velocity({0.6f, -0.3f});
    Frames(60);
    // One second takes a moving body to 1 + 0.6 = 1.6 and 2 - 0.3 = 1.7; a static one must still
    // stand at its start.
    Vec2 expected = GetParam().moves ? Vec2{1.6f, 1.7f} : Vec2{1, 2};
    EXPECT_VEC_NEAR(body.Position(), expected, kTol);
    // The scene object follows its body.
    EXPECT_VEC_NEAR(body.Object().Position(), expected, kTol);
    // A static body drops the velocity it is given instead of storing it, so it reads back as
    // zero.
    if (!GetParam().moves) {
        EXPECT_EQ(body.Velocity(), Vec2{});
    }
}

INSTANTIATE_TEST_SUITE_P(Types, BodyTypeMotion,
                         ::testing::Values(TypeCase{BodyType::Dynamic, true},
                                           TypeCase{BodyType::Kinematic, true},
                                           TypeCase{BodyType::Static, false}));

TEST_F(PhysicsFixture, VelocitySetBeforeTheBodyExistsIsApplied) {
    auto& o = Make("built");
    Body2D* body = nullptr;
    // Inside Build the components exist but the body is not simulated yet, so the values set here
    // have to be kept and applied when the build ends.
    engine.Build([&] {
        body = &o.AddComponent<Body2D>();
        o.AddComponent<engine::CircleCollider2D>(0.15f);
        body->Velocity({1, 0});
        body->LinearDamping(0);
        EXPECT_FALSE(body->Simulated());
    });
    EXPECT_TRUE(body->Simulated());
    Frames(30);
    EXPECT_VEC_NEAR(o.Position(), (Vec2{0.5f, 0}), kTol);
}

TEST_F(PhysicsFixture, TimeScaleZeroFreezesAndOneResumes) {
    auto& body = Unit({0, 0});
    body.Velocity({1, 0});
    Frames(30);
    engine.TimeScale(0);
    Frames(30);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{0.5f, 0}), kTol);
    // The velocity is kept rather than zeroed, which lets the body go on by itself once the scale
    // is 1 again.
    EXPECT_VEC_NEAR(body.Velocity(), (Vec2{1, 0}), kTol);
    engine.TimeScale(1);
    Frames(30);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{1, 0}), kTol);
}

TEST_F(PhysicsFixture, FixedSubStepCarriesTimeAcrossFrames) {
    // Frame time is saved up and spent in whole sub-steps, so how far a frame moves the body
    // depends on what earlier frames left over.
    World().Settings().fixedTimeStep = 1.0f / 60;
    auto& body = Unit({0, 0});
    body.Velocity({6, 0});
    Frames(1, 1.0 / 120);  // half a sub-step: nothing yet
    EXPECT_EQ(body.Position(), Vec2{});
    // The two halves complete one sub-step of 1/60 s, which at speed 6 moves the body 0.1.
    Frames(1, 1.0 / 120);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{0.1f, 0}), kTol);
    Frames(1, 1.0 / 30);  // two sub-steps in one frame
    EXPECT_VEC_NEAR(body.Position(), (Vec2{0.3f, 0}), kTol);
}

TEST_F(PhysicsFixture, SwitchingToStaticAtRuntimeStopsTheBodyAndItCannotBePushed) {
    auto& wall = Unit({0, 0});
    wall.Velocity({1, 0});
    Frames(30);
    wall.Type(BodyType::Static);
    Vec2 stoppedAt = wall.Position();
    EXPECT_EQ(wall.Velocity(), Vec2{});
    wall.Velocity({5, 5});  // ignored, as for any static body

    auto& pusher = Unit({stoppedAt.x - 1, 0});
    // Contact takes the pusher's speed away, so it is set anew each frame. Unhindered, 120 frames
    // would carry it 2 units, past the wall 1 unit away.
    for (int i = 0; i < 120; ++i) {
        pusher.Velocity({1, 0});
        Frames(1);
    }
    EXPECT_EQ(wall.Position(), stoppedAt);
    EXPECT_EQ(wall.Object().Position(), stoppedAt);
    // The pusher is held at the wall instead of passing through it.
    EXPECT_LT(pusher.Position().x, stoppedAt.x - 0.29f);

    // Dynamic again, the body accepts velocity. Free, it would cover 0.5; the bound of 0.4 leaves
    // room for contact with the pusher.
    wall.Type(BodyType::Dynamic);
    wall.Velocity({0, 1});
    Frames(30);
    EXPECT_GT(wall.Position().y, 0.4f);
}

TEST_F(PhysicsFixture, DirectObjectMovesAreCarriedToTheBody) {
    auto& body = Unit({0, 0});
    body.Object().Position({2, 3});  // an attacker's shake, bypassing the body
    Frames(1);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{2, 3}), kTol);
    EXPECT_VEC_NEAR(body.Object().Position(), (Vec2{2, 3}), kTol);
    // The collider has to move in the world's queries as well, not just in the position the body
    // reports.
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 0.2f).size(), 0u);
    EXPECT_EQ(World().OverlapCircleAll({2, 3}, 0.2f).size(), 1u);

    // Also while time stands still, and with velocity carried on from the new place.
    engine.TimeScale(0);
    body.Object().Position({-1, 0});
    Frames(1);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{-1, 0}), kTol);
    engine.TimeScale(1);
    body.Velocity({0, 1});
    Frames(60);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{-1, 1}), kTol);
}

TEST_F(PhysicsFixture, BodyOfAChildFollowsItsParentsTransform) {
    auto& parent = Make("stage");
    parent.Position({10, 0});
    // The scale doubles the child's offset: 10 + 1 · 2 = 12 in world space, which is the space the
    // body's position is given in.
    parent.LocalScale({2, 2});
    auto& child = Make("unit", &parent);
    child.LocalPosition({1, 0});
    engine::BodySettings s;
    auto& body = engine::AddCircleBody(child, s, 0.15f);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{12, 0}), kTol);
    body.Velocity({1, 0});
    Frames(60);
    EXPECT_VEC_NEAR(child.Position(), (Vec2{13, 0}), kTol);
    // Back in the parent's space, world x 13 is (13 - 10) / 2 = 1.5. With the parent at 0 that
    // local offset later gives 1.5 · 2 = 3.
    EXPECT_VEC_NEAR(child.LocalPosition(), (Vec2{1.5f, 0}), kTol);
    body.Velocity({});
    parent.Position({0, 0});  // moving the parent carries the body along
    Frames(1);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{3, 0}), kTol);
}

TEST_F(PhysicsFixture, PositionTweenThroughTheBodyMovesIt) {
    auto& body = Unit({0, 0});
    bool done = false;
    engine::TweenVec2([&] { return body.Position(); }, [&](Vec2 p) { body.MovePosition(p); },
                      {0.3f, -0.3f}, 0.2f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([&] { done = true; });
    // Six frames are half of the 0.2 s. OutQuad has then covered 1 - 0.5² = 0.75 of the way, about
    // x = 0.225.
    Frames(6);
    EXPECT_GT(body.Position().x, 0.1f);  // on its way
    Frames(10);
    EXPECT_TRUE(done);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{0.3f, -0.3f}), kTol);
    EXPECT_VEC_NEAR(body.Object().Position(), (Vec2{0.3f, -0.3f}), kTol);
}

TEST_F(PhysicsFixture, DynamicCirclesPushedIntoEachOtherSeparate) {
    // Driven at each other every frame, as chasing units are.
    auto& a = Unit({-0.5f, 0});
    auto& b = Unit({0.5f, 0.01f});
    for (int i = 0; i < 120; ++i) {
        a.Velocity({1, 0});
        b.Velocity({-1, 0});
        Frames(1);
    }
    // Two radii of 0.15 add up to 0.30; the bound of 0.29 allows for the small overlap the solver
    // leaves between touching shapes.
    EXPECT_GT(Vec2::Distance(a.Position(), b.Position()), 0.29f);

    // Dropped on (almost) the same spot, they push apart.
    auto& c = Unit({5, 5});
    auto& d = Unit({5.01f, 5});
    Frames(60);
    EXPECT_GT(Vec2::Distance(c.Position(), d.Position()), 0.29f);
}

TEST_F(PhysicsFixture, IgnoredLayerPairsPassThroughEachOther) {
    // The pair is set in one order and read in the other, since ignoring has no direction.
    World().IgnoreLayerCollision(testing_support::kAllyLayer, testing_support::kEnemyLayer);
    EXPECT_TRUE(
        World().GetIgnoreLayerCollision(testing_support::kEnemyLayer, testing_support::kAllyLayer));
    // The enemy and the friend both start 0.05 from the ally, overlapping it, so the layers alone
    // decide who is pushed.
    auto& ally = Unit({0, 0}, 0.15f, testing_support::kAllyLayer);
    auto& enemy = Unit({0.05f, 0}, 0.15f, testing_support::kEnemyLayer);
    auto& friendOfAlly = Unit({-0.05f, 0}, 0.15f, testing_support::kAllyLayer);
    Frames(30);
    EXPECT_VEC_NEAR(enemy.Position(), (Vec2{0.05f, 0}), kTol);  // nothing pushed it
    EXPECT_GT(Vec2::Distance(ally.Position(), friendOfAlly.Position()), 0.29f);

    // Restoring the pair applies to bodies that already overlap.
    World().IgnoreLayerCollision(testing_support::kAllyLayer, testing_support::kEnemyLayer, false);
    Frames(60);
    EXPECT_GT(Vec2::Distance(ally.Position(), enemy.Position()), 0.29f);
    EXPECT_THROW(World().IgnoreLayerCollision(0, 32), engine::IndexOutOfRangeError);
}

TEST_F(PhysicsFixture, DisabledColliderNeitherCollidesNorIsFound) {
    auto& idle = Unit({0, 0}, 0.15f, testing_support::kEnemyLayer);
    // Disabling detaches the collider at once, yet the body still returns it from GetCollider,
    // which is how it is enabled again below.
    idle.GetCollider()->Enabled(false);
    EXPECT_EQ(idle.GetCollider()->AttachedBody(), nullptr);
    auto& walker = Unit({-1, 0});
    for (int i = 0; i < 120; ++i) {
        walker.Velocity({1, 0});
        Frames(1);
    }
    EXPECT_VEC_NEAR(walker.Position(), (Vec2{1, 0}), 1e-3f);  // walked straight through
    EXPECT_VEC_NEAR(idle.Position(), (Vec2{0, 0}), kTol);
    // The one hit is the walker, whose circle at x = 1 reaches into the query; the disabled
    // collider at the centre does not count.
    EXPECT_TRUE(World().OverlapCircleAll({0, 0}, 1).size() == 1u);

    idle.GetCollider()->Enabled(true);
    EXPECT_EQ(idle.GetCollider()->AttachedBody(), &idle);
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 0.2f).front(), idle.GetCollider());
}

TEST_F(PhysicsFixture, BodiesAtRestFallAsleepAndWakeWhenMoved) {
    auto& resting = Unit({0, 0});
    auto& other = Unit({3, 0});
    other.GetCollider()->Enabled(false);  // an idle enemy
    EXPECT_EQ(World().AwakeBodyCount(), 2u);
    Frames(60);
    EXPECT_FALSE(resting.IsAwake());
    EXPECT_FALSE(other.IsAwake());
    EXPECT_EQ(World().AwakeBodyCount(), 0u);

    resting.Velocity({1, 0});
    EXPECT_TRUE(resting.IsAwake());
    Frames(30);
    EXPECT_VEC_NEAR(resting.Position(), (Vec2{0.5f, 0}), kTol);

    // A sleeper is woken by a body running into it.
    auto& sleeper = Unit({0, 2});
    Frames(60);
    // An assertion, not an expectation: if the sleeper were awake already, the push below would
    // prove nothing about waking.
    ASSERT_FALSE(sleeper.IsAwake());
    auto& runner = Unit({-1, 2});
    // The runner would need all 60 frames to reach the sleeper's centre, so it touches it earlier
    // and spends the last frames pushing.
    for (int i = 0; i < 60; ++i) {
        runner.Velocity({1, 0});
        Frames(1);
    }
    EXPECT_GT(sleeper.Position().x, 0.1f);
}

TEST_F(PhysicsFixture, InactiveObjectTakesItsBodyOutOfTheWorld) {
    auto& body = Unit({0, 0});
    body.Object().SetActive(false);
    EXPECT_FALSE(body.Simulated());
    EXPECT_TRUE(World().OverlapCircleAll({0, 0}, 1).empty());
    auto& walker = Unit({-1, 0});
    for (int i = 0; i < 120; ++i) {
        walker.Velocity({1, 0});
        Frames(1);
    }
    EXPECT_VEC_NEAR(walker.Position(), (Vec2{1, 0}), 1e-3f);

    walker.Velocity({});
    body.Object().Position({4, 4});  // moved while out of the world
    // On its return the body takes the object's present place immediately, so the query finds it
    // at (4, 4) before any frame runs.
    body.Object().SetActive(true);
    EXPECT_TRUE(body.Simulated());
    EXPECT_VEC_NEAR(body.Position(), (Vec2{4, 4}), kTol);
    EXPECT_EQ(World().OverlapCircleAll({4, 4}, 0.1f).size(), 1u);
}

TEST_F(PhysicsFixture, DestroyingTheObjectRemovesItsBody) {
    auto& keep = Unit({1, 0});
    auto& gone = Unit({0, 0});
    engine::Handle<Body2D> handle(&gone);
    EXPECT_EQ(World().BodyCount(), 2u);
    gone.Object().Destroy();
    Frames(1);
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(World().BodyCount(), 1u);
    auto found = World().OverlapCircleAll({0, 0}, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], keep.GetCollider());
    // The ray ends at x = -0.1. A circle of radius 0.15 left at the origin would be met at 0.85,
    // while the kept one lies out of reach.
    EXPECT_FALSE(World().Raycast({-1, 0}, {1, 0}, 0.9f).has_value());
    Frames(10);  // steps with the body gone (asan would catch a dangling one)
}

TEST_F(PhysicsFixture, DestroyingOnlyTheBodyLeavesTheColliderOutOfTheWorld) {
    auto& body = Unit({0, 0});
    auto* collider = dynamic_cast<engine::CircleCollider2D*>(body.GetCollider());
    ASSERT_NE(collider, nullptr);
    body.Destroy();
    Frames(1);
    EXPECT_EQ(collider->AttachedBody(), nullptr);
    EXPECT_TRUE(World().OverlapCircleAll({0, 0}, 1).empty());
    collider->Radius(0.3f);  // changing a lone collider is harmless
    collider->Object().Destroy();
    Frames(1);
    EXPECT_EQ(World().BodyCount(), 0u);
}

TEST_F(PhysicsFixture, ColliderAddedBeforeItsBodyJoinsIt) {
    auto& o = Make("unit");
    auto& c = o.AddComponent<engine::BoxCollider2D>(Vec2{1, 1});
    EXPECT_EQ(c.AttachedBody(), nullptr);
    EXPECT_TRUE(World().OverlapCircleAll({0, 0}, 1).empty());  // no body: no part
    auto& body = o.AddComponent<Body2D>();
    EXPECT_EQ(c.AttachedBody(), &body);
    EXPECT_EQ(body.GetCollider(), &c);
    EXPECT_EQ(World().OverlapCircleAll({0, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsFixture, MassComesFromDensityUnlessSet) {
    auto& body = Unit({0, 0}, 0.5f);
    // Area times density: π · 0.5² · 1 ≈ 0.785, doubled once the density is 2.
    EXPECT_NEAR(body.Mass(), 3.14159f * 0.25f, 1e-4f);
    body.Density(2);
    EXPECT_NEAR(body.Mass(), 3.14159f * 0.5f, 1e-4f);
    body.Mass(5);
    EXPECT_FLOAT_EQ(body.Mass(), 5);
    body.GetCollider()->Enabled(false);  // the set mass survives a collider leaving
    EXPECT_FLOAT_EQ(body.Mass(), 5);
    // Box2D recomputes a body's mass when its fixed rotation changes, so a mass set by hand has to
    // be put back afterwards.
    body.FixedRotation(false);
    EXPECT_FLOAT_EQ(body.Mass(), 5);
    body.Mass(0);
    EXPECT_FLOAT_EQ(body.Mass(), 0);  // no collider, no mass; velocity still moves it
    body.Velocity({1, 0});
    Frames(30);
    EXPECT_NEAR(body.Position().x, 0.5f, 1e-4f);
}

TEST_F(PhysicsFixture, HeavierBodyPushesALighterOneFurther) {
    auto& heavy = Unit({-0.2f, 0});
    auto& light = Unit({0.2f, 0});
    heavy.Mass(10);
    light.Mass(1);
    // Set once, not each frame, so momentum decides. Moving on together, the two would go right at
    // (10 · 1 - 1 · 1) / 11 ≈ 0.82, which takes the heavy body past 0; equal masses would stop
    // each other short of it.
    heavy.Velocity({1, 0});
    light.Velocity({-1, 0});
    Frames(30);
    EXPECT_GT(heavy.Position().x, 0);  // the light one gave way
}

TEST(PhysicsWorldLifetime, EachEngineGetsItsOwnWorldEvenAtAReusedAddress) {
    std::optional<engine::Engine> e;
    for (int round = 0; round < 3; ++round) {
        e.emplace();  // often lands at the same address as the engine before it
        e->RegisterScene(0, {"T", [](engine::Engine&) {}});
        e->LoadSceneNow(0);
        // A world looked up by the engine's address alone could be the previous engine's; the
        // owner and the count of 0 rule that out.
        auto& world = engine::PhysicsWorld::Of(*e);
        EXPECT_EQ(&world.GetEngine(), &*e);
        EXPECT_EQ(world.BodyCount(), 0u) << "round " << round;
        for (int i = 0; i <= round; ++i) {
            auto& o = e->CreateObject("u");
            engine::AddCircleBody(o, {}, 0.15f).Velocity({1, 0});
        }
        EXPECT_EQ(world.BodyCount(), size_t(round + 1));
        for (int i = 0; i < 5; ++i) e->Step(1.0 / 60);
        e.reset();  // bodies go with the scene, then the world
    }
}

TEST_F(PhysicsFixture, MovedListenerHearsEveryWayTheObjectMovesWithItsBody) {
    auto& body = Unit({0, 0});
    int heard = 0;
    Vec2 told;
    // The listener is a plain function pointer, so its state travels through the void pointer. The
    // context is a local and has to outlive the registration, which is cleared before the test
    // ends.
    struct Heard {
        int* count;
        Vec2* at;
    } context{&heard, &told};
    body.SetMovedListener(
        [](void* c, Vec2 at, Vec2) {
            ++*static_cast<Heard*>(c)->count;
            *static_cast<Heard*>(c)->at = at;
        },
        &context);
    Frames(3);
    EXPECT_EQ(heard, 0) << "a body at rest does not move its object";
    body.Velocity({1, 0});
    Frames(2);
    EXPECT_EQ(heard, 2) << "one call per step that moved it";
    EXPECT_EQ(told, body.Object().Position()) << "told where the object is now";
    body.Velocity({0, 0});
    Frames(1);
    heard = 0;
    // MovePosition moves the object and calls the listener within the call, without waiting for a
    // step.
    body.MovePosition({3, 1});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(told, body.Object().Position());
    body.Object().Position({5, 5});  // straight on the object: the next step brings the body
    EXPECT_EQ(heard, 1);
    Frames(1);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(told, body.Object().Position());
    EXPECT_VEC_NEAR(body.Position(), (Vec2{5, 5}), kTol);
    body.SetMovedListener(nullptr, nullptr);
    body.Velocity({1, 0});
    Frames(2);
    EXPECT_EQ(heard, 2);
}

TEST(PhysicsWorldLifetime, SameInputsGiveTheSameCrowd) {
    auto run = [] {
        engine::Engine e;
        e.RegisterScene(0, {"T", [](engine::Engine&) {}});
        e.LoadSceneNow(0);
        std::vector<Body2D*> bodies;
        // Eight columns and five rows, 0.2 apart with radius 0.15, so neighbours overlap from the
        // start and contacts fill the crowd.
        for (int i = 0; i < 40; ++i) {
            auto& o = e.CreateObject("u");
            o.Position({float(i % 8) * 0.2f, float(i / 8) * 0.2f});
            bodies.push_back(&engine::AddCircleBody(o, {}, 0.15f));
        }
        for (int f = 0; f < 90; ++f) {
            for (auto* b : bodies) b->Velocity((Vec2{0.7f, 0.4f} - b->Position()).Normalized());
            e.Step(1.0 / 60);
        }
        std::vector<float> out;
        for (auto* b : bodies) {
            out.push_back(b->Position().x);
            out.push_back(b->Position().y);
        }
        // Hits are stored as indices into the bodies, since addresses can differ between runs. The
        // order of the query's results is thus compared too, and the floats are compared without
        // tolerance.
        for (auto* c : engine::PhysicsWorld::Of(e).OverlapCircleAll({0.7f, 0.4f}, 0.5f))
            out.push_back(
                float(std::find(bodies.begin(), bodies.end(), c->AttachedBody()) - bodies.begin()));
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace

// Thirty steps a second under sixty frames, interpolated: the object moves the same way every
// frame, a step behind its body, which moves only in steps; it never runs past where the body
// stopped; a direct move reaches the body at once and is shown where it was put; and a body
// out of the band is set back, and shown there, in the frame it left it.
TEST_F(PhysicsFixture, InterpolatedObjectsMoveEvenlyAStepBehindTheirBodies) {
    auto& settings = World().Settings();
    settings.fixedTimeStep = 1.0f / 30;
    settings.interpolate = true;
    settings.bandBottom = -10;
    settings.bandTop = 10;
    auto& body = Unit({0, 0});
    body.KeepInBand(true);
    // Two frames are one whole step, so the velocity starts on a step boundary: loop frame 1
    // completes a step, and frame 2 is only the first half of the next.
    Frames(2);
    body.Velocity({3, 0});
    std::vector<float> shown, bodies;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        shown.push_back(body.Object().Position().x);
        bodies.push_back(body.Position().x);
    }
    // Once the first step has taken the body on (the object follows a step behind).
    for (size_t i = 3; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i] - shown[i - 1], 3.0f / 60, 1e-4f) << "frame " << i;
    // A step moves the body 3/30 = 0.1, the most the object may lag behind it.
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_LE(shown[i], bodies[i] + 1e-5f) << "frame " << i;
        EXPECT_GE(shown[i], bodies[i] - 3.0f / 30 - 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(bodies[1], bodies[2]) << "the body moves only in steps";

    body.Velocity({0, 0});
    // The object still trails the stopped body; six frames, or three steps, give it time to close
    // the gap.
    float last = body.Object().Position().x;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        EXPECT_GE(body.Object().Position().x, last - 1e-6f) << "no step back";
        EXPECT_LE(body.Object().Position().x, body.Position().x + 1e-5f) << "none past the body";
        last = body.Object().Position().x;
    }
    EXPECT_EQ(body.Object().Position(), body.Position()) << "at rest where the body is";

    body.Object().Position({2, 1});
    Frames(1);
    EXPECT_VEC_NEAR(body.Position(), (Vec2{2, 1}), kTol);
    EXPECT_EQ(body.Object().Position(), (Vec2{2, 1}));

    body.Object().Position({2, 12});
    Frames(1);
    EXPECT_NEAR(body.Position().y, 10, kTol);
    EXPECT_NEAR(body.Object().Position().y, 10, kTol) << "set back in the same frame";
}
