/*
 * Ties a scene object to a Box2D body. Settings live in fields, so they can be set before the body
 * exists; OnCreated builds the body from them, and later setters update the field and the body
 * together. The world also keeps a sync record per body, which has to be updated alongside
 * whenever position, type, bounds or listener change. Disabling leaves the body in place but
 * switched off, while destruction unlinks the colliders before freeing it.
 */
#include "engine/physics/Body2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DNative.h"
#include "engine/physics/Collider2D.h"

namespace engine {
namespace {

b2BodyType ToB2Type(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

Body2D::Body2D(const BodySettings& settings)
    : type_(settings.type),
      linearDamping_(settings.linearDamping),
      density_(settings.density),
      mass_(settings.mass),
      fixedRotation_(settings.fixedRotation),
      keepInBand_(settings.keepInBand) {}

Body2D::~Body2D() {
    DestroyNative();
}

void Body2D::OnCreated() {
    world_ = &PhysicsWorld::Of(GetEngine());
    b2BodyDef def;
    def.type = ToB2Type(type_);
    def.position = ToB2(Object().Position());
    def.angle = Object().Rotation() * kRadiansPerDegree;
    if (type_ != BodyType::Static) def.linearVelocity = ToB2(velocity_);
    def.linearDamping = linearDamping_;
    def.fixedRotation = fixedRotation_;
    def.enabled = false;  // until OnEnabled
    native_ = world_->native_->world.CreateBody(&def);
    world_->Add(*this);
    MarkSynced();
    // Colliders enabled before the body existed join it now.
    for (Collider2D* c : Object().GetComponents<Collider2D>())
        if (c->wanted_ && !c->body_) c->Attach(*this);
    // Mass comes last because it is computed from the fixtures that the colliders have just added.
    ApplyMass();
}

void Body2D::SetLive(bool live) {
    live_ = live;
    if (native_) world_->SyncOf(*this).live = live;
}

void Body2D::OnEnabled() {
    SetLive(true);
    if (!native_) return;
    b2Body* b = AsBody(native_);
    // The object may have moved while the body was out of the world.
    b->SetTransform(ToB2(Object().Position()), b->GetAngle());
    // Only the position is taken from the object; the body keeps its angle. The record is
    // refreshed after the move and before the body is enabled, so it starts from the new place.
    MarkSynced();
    world_->SyncOf(*this).Moved();
    b->SetEnabled(true);
    if (type_ != BodyType::Static) b->SetAwake(true);
}

void Body2D::OnDisabled() {
    SetLive(false);
    if (native_) AsBody(native_)->SetEnabled(false);
}

void Body2D::OnDestroyed() {
    DestroyNative();
}

// Runs from both OnDestroyed and the destructor; the null native_ makes the second call do
// nothing. DestroyBody frees the fixtures, so colliders must drop their pointers first, and world_
// is cleared last because the removal goes through it.
void Body2D::DestroyNative() {
    if (!native_) return;
    b2Body* b = AsBody(native_);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        ColliderOf(f)->fixture_ = nullptr;
        ColliderOf(f)->body_ = nullptr;
    }
    world_->Remove(*this);
    world_->native_->world.DestroyBody(b);
    native_ = nullptr;
    world_ = nullptr;
}

// ResetMassData derives mass from the fixtures' density, and a positive mass_ on a dynamic body
// then replaces it. Call this after any change to fixtures, density, type or fixed rotation.
void Body2D::ApplyMass() {
    if (!native_) return;
    b2Body* b = AsBody(native_);
    b->ResetMassData();
    if (mass_ <= 0 || type_ != BodyType::Dynamic) return;
    b2MassData data;
    b->GetMassData(&data);
    const float mass = mass_ * kMetresPerUnit * kMetresPerUnit;  // areas grow by the scale squared
    // Inertia grows in the same ratio as mass: going from a computed 2 to a wanted 6 triples it.
    // Without any computed mass there is no ratio to apply.
    if (data.mass > 0) data.I *= mass / data.mass;
    data.mass = mass;
    b->SetMassData(&data);
}

// Call this once object and body are both in place. The body's position is read back instead of
// copied from the object, so it includes any rounding from the unit conversion.
void Body2D::MarkSynced() {
    if (!native_) return;
    auto& s = world_->SyncOf(*this);
    s.synced = Object().Position();
    s.bodyAt = s.shownFrom = FromB2(AsBody(native_)->GetPosition());
    s.angleAt = AsBody(native_)->GetAngle();
}

void Body2D::Type(BodyType type) {
    if (type_ == type) return;
    type_ = type;
    if (!native_) return;
    world_->SyncOf(*this).type = type;
    AsBody(native_)->SetType(ToB2Type(type));
    // Box2D recomputes mass from density inside SetType, so a mass set by hand has to be applied
    // again.
    ApplyMass();
}

Vec2 Body2D::Velocity() const {
    if (native_) return FromB2(AsBody(native_)->GetLinearVelocity());
    return type_ == BodyType::Static ? Vec2{} : velocity_;
}

void Body2D::Velocity(Vec2 velocity) {
    // Kept even without a body, so that OnCreated can start with it. Once the body exists the
    // getter reads Box2D instead, and this holds only the last value set.
    velocity_ = velocity;
    if (native_ && type_ != BodyType::Static) AsBody(native_)->SetLinearVelocity(ToB2(velocity));
}

Vec2 Body2D::Position() const {
    if (native_) return FromB2(AsBody(native_)->GetPosition());
    return Object().Position();
}

void Body2D::Position(Vec2 position) {
    Object().Position(position);
    if (native_) {
        b2Body* b = AsBody(native_);
        b->SetTransform(ToB2(position), b->GetAngle());
    }
    MarkSynced();
    if (native_) world_->SyncOf(*this).Moved();
}

void Body2D::KeepInBand(bool keep) {
    keepInBand_ = keep;
    if (native_) world_->SyncOf(*this).keepInBand = keep;
}

void Body2D::KeepWithin(Vec2 lo, Vec2 hi) {
    // Setting bounds also turns the holding on. A later KeepInBand(false) turns it off but leaves
    // ownBounds_ and the bounds set.
    keepInBand_ = ownBounds_ = true;
    lo_ = lo, hi_ = hi;
    if (!native_) return;
    auto& sync = world_->SyncOf(*this);
    sync.keepInBand = sync.ownBounds = true;
    sync.lo = {ToB2(lo.x), ToB2(lo.y)};
    sync.hi = {ToB2(hi.x), ToB2(hi.y)};
}

void Body2D::MovePosition(Vec2 position) {
    Position(position);
    if (native_ && type_ != BodyType::Static) AsBody(native_)->SetAwake(true);
}

void Body2D::LinearDamping(float damping) {
    linearDamping_ = damping;
    if (native_) AsBody(native_)->SetLinearDamping(damping);
}

void Body2D::Density(float density) {
    density_ = density;
    if (!native_) return;
    for (b2Fixture* f = AsBody(native_)->GetFixtureList(); f; f = f->GetNext())
        f->SetDensity(density);
    // Box2D does not update a body's mass when a fixture's density changes, so it is recomputed
    // here.
    ApplyMass();
}

float Body2D::Mass() const {
    if (native_) return AsBody(native_)->GetMass() / (kMetresPerUnit * kMetresPerUnit);
    return type_ == BodyType::Dynamic ? mass_ : 0;
}

void Body2D::Mass(float mass) {
    // Zero, negative and NaN all become 0, which leaves the mass to density.
    mass_ = mass > 0 ? mass : 0;
    ApplyMass();
}

void Body2D::FixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!native_) return;
    AsBody(native_)->SetFixedRotation(fixed);
    ApplyMass();
}

bool Body2D::IsAwake() const {
    return native_ && AsBody(native_)->IsAwake();
}

void Body2D::WakeUp() {
    if (native_ && type_ != BodyType::Static) AsBody(native_)->SetAwake(true);
}

bool Body2D::Simulated() const {
    return native_ && live_;
}

// The context is kept as a plain pointer that the body never frees, so it must stay valid for as
// long as the listener may be called.
void Body2D::SetMovedListener(MovedListener listener, void* context) {
    moved_ = listener;
    movedContext_ = context;
    if (!native_) return;
    auto& s = world_->SyncOf(*this);
    s.moved = listener;
    s.movedContext = context;
}

Collider2D* Body2D::GetCollider() const {
    return Object().GetComponent<Collider2D>();
}

Body2D& AddCircleBody(SceneObject& object, const BodySettings& settings, float radius,
                      Vec2 offset) {
    // The object owns both components, so the returned reference lasts only as long as the object
    // keeps the body.
    auto& body = object.AddComponent<Body2D>(settings);
    object.AddComponent<CircleCollider2D>(radius, offset).Layer(settings.layer);
    return body;
}

}  // namespace engine
