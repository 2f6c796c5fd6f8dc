#pragma once

// Internal to engine/physics: the only header that includes the library.

#include <box2d/box2d.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Box2D is tuned for bodies of 0.1 to 10 metres (its contact margins, slop and fat bounds are
// fixed lengths); our units are about a quarter of a world unit across, so the library works
// in metres of a quarter unit: a unit is a metre across, and the fat bounds of a walking unit
// hold it for more steps than at finer metres, so the broad phase files moving bodies anew
// less often (its tree walks were a good part of a large battle's step). Positions, velocities
// and lengths cross here; directions and fractions do not. A power of two: the crossing rounds
// nothing.
inline constexpr float kMetresPerUnit = 4.0f;
inline b2Vec2 ToB2(Vec2 v) {
    return {v.x * kMetresPerUnit, v.y * kMetresPerUnit};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x / kMetresPerUnit, v.y / kMetresPerUnit};
}
inline float ToB2(float length) {
    return length * kMetresPerUnit;
}
inline b2Body* AsBody(void* native) {
    return static_cast<b2Body*>(native);
}
inline b2Fixture* AsFixture(void* native) {
    return static_cast<b2Fixture*>(native);
}
inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

struct PhysicsWorld::Native {
    // Box2D's own filter has 16 category bits; we have 32 layers and a matrix.
    struct LayerFilter : b2ContactFilter {
        explicit LayerFilter(const PhysicsWorld& owner) : world(owner) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return world.collides_[ColliderOf(a)->Layer()] &
                   PhysicsLayers::Bit(ColliderOf(b)->Layer());
        }
        const PhysicsWorld& world;
    };

    explicit Native(const PhysicsWorld& owner) : world(b2Vec2(0, 0)), filter(owner) {
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(true);
        // Bodies are driven by velocities and never given a force, so clearing every body's
        // force after each step would only walk the body list.
        world.SetAutoClearForces(false);
    }

    b2World world;
    LayerFilter filter;
};

}  // namespace engine
