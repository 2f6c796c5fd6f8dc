#pragma once

// Crowds made straight in the physics library, for the tests of what the program hands it (its
// allocator, its timer) rather than of the engine's bodies.
#include <box2d/box2d.h>

namespace testing_support {

// `count` circles in rows of `columns`, `spacing` apart, each moving at velocity(i).
template <typename Velocity>
void AddLibraryCrowd(b2World& world, int count, int columns, float spacing, float radius,
                     Velocity velocity) {
    b2CircleShape circle;
    circle.m_radius = radius;
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(float(i % columns) * spacing, float(i / columns) * spacing);
        def.linearVelocity = velocity(i);
        world.CreateBody(&def)->CreateFixture(&circle, 1);
    }
}

}  // namespace testing_support
