#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class PhysicsWorld;
class SceneObject;

enum class BodyType { Static, Kinematic, Dynamic };

// What a template says about a body: "dynamic, damping D, density, fixed rotation, layer L".
struct BodySettings {
    BodyType type = BodyType::Dynamic;
    float linearDamping = 0;
    float density = 1;
    float mass = 0;  // above 0: this mass instead of the one the density gives
    bool fixedRotation = true;
    int layer = 0;  // of the collider AddCircleBody makes
    // A dynamic body kept within the world's band (PhysicsSettings::bandBottom/bandTop).
    bool keepInBand = false;
};

// A 2D physics body on its scene object. The body lives from the component's creation to its
// destruction in the engine's PhysicsWorld, and takes part while the component is enabled and
// its object active. Values set before the body exists are applied when it is made.
class Body2D : public Component {
public:
    Body2D() = default;
    explicit Body2D(const BodySettings& settings);
    ~Body2D() override;

    BodyType Type() const { return type_; }
    void Type(BodyType type);
    // World units per second. A static body has none, and ignores what it is given.
    Vec2 Velocity() const;
    void Velocity(Vec2 velocity);
    // World position of the body (of the object before the body exists). Setting it moves
    // both the body and the object at once.
    Vec2 Position() const;
    void Position(Vec2 position);
    // For tweens and scripted pushes: moves the body there and wakes it, so that contacts
    // push back from the new place in the next step.
    void MovePosition(Vec2 position);
    float LinearDamping() const { return linearDamping_; }
    void LinearDamping(float damping);
    // Density of the body's colliders.
    float Density() const { return density_; }
    void Density(float density);
    // The body's mass: the one set, or else the one its colliders' density gives (a dynamic
    // body with no collider has none, and still moves by its velocity).
    float Mass() const;
    // Above 0: an explicit mass; 0: back to the density's.
    void Mass(float mass);
    bool FixedRotation() const { return fixedRotation_; }
    void FixedRotation(bool fixed);
    bool KeepInBand() const { return keepInBand_; }
    void KeepInBand(bool keep);
    // Kept within this box of its own instead of the world's band (and kept, from now on).
    void KeepWithin(Vec2 lo, Vec2 hi);

    // A body at rest falls asleep and costs almost nothing until something touches it.
    bool IsAwake() const;
    void WakeUp();
    // Whether the body takes part in the world now.
    bool Simulated() const;
    // The first collider on the body's object.
    Collider2D* GetCollider() const;

    // Told each time the object moves with the body: in a step, on the way between steps
    // (PhysicsSettings::interpolate), through Position or MovePosition, and when a direct move
    // of the object reaches the body in the next step, with the object's and the body's world
    // positions after the move. One listener per body; null for none.
    using MovedListener = void (*)(void* context, Vec2 objectPosition, Vec2 bodyPosition);
    void SetMovedListener(MovedListener listener, void* context);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void DestroyNative();
    void ApplyMass();
    void SetLive(bool live);
    void MarkSynced();

    void* native_ = nullptr;  // the library's body; opaque outside the physics sources
    PhysicsWorld* world_ = nullptr;
    size_t slot_ = SIZE_MAX;  // index in the world's body list
    bool live_ = false;
    MovedListener moved_ = nullptr;
    void* movedContext_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;  // kept here only until the body exists
    float linearDamping_ = 0;
    float density_ = 1;
    float mass_ = 0;
    bool fixedRotation_ = true;
    bool keepInBand_ = false;
    bool ownBounds_ = false;
    Vec2 lo_, hi_;
};

// Adds a body with the settings and a circle collider of that radius on the settings' layer.
Body2D& AddCircleBody(SceneObject& object, const BodySettings& settings, float radius,
                      Vec2 offset = {});

}  // namespace engine
