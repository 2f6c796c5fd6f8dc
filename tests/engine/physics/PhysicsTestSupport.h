/*
 * Gives the physics tests an engine with two named layers and a one-line way to make a circle
 * body. Tests reach the world through World(), which belongs to the fixture's own engine.
 */
#pragma once

#include "engine/core/Errors.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace testing_support {

constexpr int kAllyLayer = 8;
constexpr int kEnemyLayer = 9;

// An engine with the game's two unit layers named, and a way to drop unit-like bodies in.
class PhysicsFixture : public EngineFixture {
protected:
    PhysicsFixture() {
        engine::PhysicsLayers::SetName(kAllyLayer, "Ally");
        engine::PhysicsLayers::SetName(kEnemyLayer, "Enemy");
    }
    engine::PhysicsWorld& World() { return engine::PhysicsWorld::Of(engine); }

    engine::Body2D& Unit(engine::Vec2 at, float radius = 0.15f, int layer = kAllyLayer,
                         engine::BodyType type = engine::BodyType::Dynamic,
                         const std::string& name = "unit") {
        auto& o = Make(name);
        // The object is placed before its body is added, so the body starts there and no later
        // move has to be carried over.
        o.Position(at);
        engine::BodySettings s;
        s.type = type;
        s.layer = layer;
        return engine::AddCircleBody(o, s, radius);
    }
};

}  // namespace testing_support
