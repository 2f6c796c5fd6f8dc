#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Body2D;

// A shape of the Body2D on the same object. It collides and is found by queries while it is
// enabled and its object is active; a disabled collider leaves the broad phase altogether.
// Sizes and offset are in world units, unscaled by the object's scale (units flip by a
// negative scale, which must not move their collider). A collider on an object without a
// Body2D takes no part.
class Collider2D : public Component {
public:
    enum class Shape { Circle, Box };

    ~Collider2D() override;

    Shape GetShape() const { return shape_; }
    // Throws IndexOutOfRangeError outside 0..31.
    int Layer() const { return layer_; }
    void Layer(int layer);
    // A trigger is found by queries but pushes nothing.
    bool IsTrigger() const { return trigger_; }
    void IsTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void Offset(Vec2 offset);
    // Crowds slide past each other best without friction or bounce, hence the defaults.
    float Friction() const { return friction_; }
    void Friction(float friction);
    float Restitution() const { return restitution_; }
    void Restitution(float restitution);

    // The body it is part of now, or nullptr (disabled, inactive, or no body).
    Body2D* AttachedBody() const { return body_; }
    // Centre of the shape in the world.
    Vec2 WorldCenter() const;
    // True shape test, touching included.
    bool OverlapsCircle(Vec2 center, float radius) const;
    // How far the shape reaches from its object's position.
    float Reach() const;
    // Creation order, process-wide: the tie-break of query results.
    uint64_t Order() const { return order_; }

protected:
    Collider2D(Shape shape, Vec2 offset);
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    // Remakes the fixture after a change of shape.
    void Rebuild();

    float radius_ = 0.5f;  // circle
    Vec2 size_{1, 1};      // box

private:
    friend class Body2D;
    friend class PhysicsWorld;
    friend class RayProbe;

    void Attach(Body2D& body);
    void Detach();
    void Refilter();

    Shape shape_;
    Vec2 offset_;
    int layer_ = 0;
    bool trigger_ = false;
    float friction_ = 0;
    float restitution_ = 0;
    bool wanted_ = false;      // enabled and active: should be in the world
    void* fixture_ = nullptr;  // the library's fixture; opaque outside the physics sources
    Body2D* body_ = nullptr;
    uint64_t order_;
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {});
    float Radius() const { return radius_; }
    void Radius(float radius);
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {});
    Vec2 Size() const { return size_; }
    void Size(Vec2 size);
};

}  // namespace engine
