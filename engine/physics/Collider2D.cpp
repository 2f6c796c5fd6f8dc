/*
 * Keeps a library fixture in step with a collider's own fields. Enabling attaches a fixture to the
 * Body2D on the same object, and disabling or destroying removes it. Setters store the new value
 * first, then update or remake the fixture if there is one, so values set earlier take effect at
 * the next Attach. The geometry queries use the stored sizes and need no fixture.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Box2DNative.h"

namespace engine {
namespace {

// Creation order of colliders, for the tie-break of queries. Main thread only.
uint64_t nextOrder = 0;

// The library rejects degenerate polygons; queries still use the true size.
constexpr float kMinHalfExtent = b2_linearSlop;

}  // namespace

Collider2D::Collider2D(Shape shape, Vec2 offset)
    : shape_(shape), offset_(offset), order_(++nextOrder) {}

// Detach does nothing once the fixture is gone, so it may run again here after OnDisabled or
// OnDestroyed.
Collider2D::~Collider2D() {
    Detach();
}

void Collider2D::OnEnabled() {
    wanted_ = true;
    if (body_) return;
    Body2D* body = Object().GetComponent<Body2D>();
    // With no body, or one whose native body isn't made yet, only wanted_ is recorded.
    if (body && body->native_) Attach(*body);
}

void Collider2D::OnDisabled() {
    wanted_ = false;
    Detach();
}

void Collider2D::OnDestroyed() {
    Detach();
}

void Collider2D::Attach(Body2D& body) {
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (shape_ == Shape::Circle) {
        circle.m_p = ToB2(offset_);
        circle.m_radius = ToB2(std::abs(radius_));
        def.shape = &circle;
    } else {
        // A box of width 0 still gets a half-width of kMinHalfExtent.
        box.SetAsBox(ToB2(std::max(kMinHalfExtent, std::abs(size_.x) / 2)),
                     ToB2(std::max(kMinHalfExtent, std::abs(size_.y) / 2)), ToB2(offset_), 0);
        def.shape = &box;
    }
    def.density = body.density_;
    def.friction = friction_;
    def.restitution = restitution_;
    def.isSensor = trigger_;
    // ColliderOf reads this pointer back in the layer filter and the queries, so every fixture
    // must carry it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // The library copies the shape, so the local circle or box may go out of scope afterwards.
    fixture_ = AsBody(body.native_)->CreateFixture(&def);
    body_ = &body;
    body.ApplyMass();
    // A sleeper would not notice what the new shape now overlaps.
    body.WakeUp();
}

void Collider2D::Detach() {
    if (!fixture_ || !body_) return;
    // Held in a reference because body_ is cleared before the mass is worked out again without
    // this fixture.
    Body2D& body = *body_;
    AsBody(body.native_)->DestroyFixture(AsFixture(fixture_));
    fixture_ = nullptr;
    body_ = nullptr;
    body.ApplyMass();
}

void Collider2D::Rebuild() {
    if (!body_) return;
    Body2D& body = *body_;
    Detach();
    Attach(body);
}

void Collider2D::Layer(int layer) {
    // Checked before storing: the layer filter indexes the world's collision matrix with this
    // value.
    PhysicsLayers::Check(layer);
    if (layer_ == layer) return;
    layer_ = layer;
    if (!fixture_) return;
    // Existing contacts keep their old filter result until they are flagged for another look.
    AsFixture(fixture_)->Refilter();
    body_->WakeUp();
}

void Collider2D::IsTrigger(bool trigger) {
    trigger_ = trigger;
    if (fixture_) AsFixture(fixture_)->SetSensor(trigger);
}

void Collider2D::Offset(Vec2 offset) {
    offset_ = offset;
    Rebuild();
}

void Collider2D::Friction(float friction) {
    friction_ = friction;
    Rebuild();  // the library keeps the old value in existing contacts otherwise
}

void Collider2D::Restitution(float restitution) {
    restitution_ = restitution;
    Rebuild();
}

namespace {

// Where a collider outside the world would be: at its object.
b2Transform TransformOf(const Collider2D& c) {
    b2Transform xf;
    xf.Set(ToB2(c.Object().Position()), c.Object().Rotation() * kRadiansPerDegree);
    return xf;
}

}  // namespace

Vec2 Collider2D::WorldCenter() const {
    // An attached collider follows the body, which can differ from the object after a direct move
    // until the next step.
    b2Transform xf = fixture_ ? AsFixture(fixture_)->GetBody()->GetTransform() : TransformOf(*this);
    return FromB2(b2Mul(xf, ToB2(offset_)));
}

bool Collider2D::OverlapsCircle(Vec2 center, float radius) const {
    b2Transform xf = fixture_ ? AsFixture(fixture_)->GetBody()->GetTransform() : TransformOf(*this);
    if (shape_ == Shape::Circle) {
        Vec2 c = FromB2(b2Mul(xf, ToB2(offset_)));
        float reach = radius + std::abs(radius_);
        return (center - c).SqrLength() <= reach * reach;
    }
    // The circle's centre in the box's frame, against the nearest point of the box.
    Vec2 local = FromB2(b2MulT(xf, ToB2(center))) - offset_;
    Vec2 half{std::abs(size_.x) / 2, std::abs(size_.y) / 2};
    // For a 2 by 1 box and a local centre of (3, 0), the nearest point is (1, 0), so a radius of 2
    // just touches.
    Vec2 nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y)};
    return (local - nearest).SqrLength() <= radius * radius;
}

float Collider2D::Reach() const {
    const float shape =
        shape_ == Shape::Circle ? std::abs(radius_) : Vec2{size_.x / 2, size_.y / 2}.Length();
    // An upper bound that holds at any rotation: a 3 by 4 box offset by (1, 0) gives 1 + 2.5 =
    // 3.5.
    return offset_.Length() + shape;
}

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : Collider2D(Shape::Circle, offset) {
    radius_ = radius;
}

void CircleCollider2D::Radius(float radius) {
    radius_ = radius;
    Rebuild();
}

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset) : Collider2D(Shape::Box, offset) {
    size_ = size;
}

void BoxCollider2D::Size(Vec2 size) {
    size_ = size;
    Rebuild();
}

}  // namespace engine
