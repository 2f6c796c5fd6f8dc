#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Box2DNative.h"
#include "engine/physics/LibraryMemory.h"

#if !defined(__EMSCRIPTEN__)
// The library times every step and island for a profile we never read, asking the system
// clock a dozen times a step. Its shared build calls its timer through the dynamic linker,
// so these definitions, linked into the program, take the calls instead: a timer that reads
// no clock and always says 0. (The web build compiles the library with the program and keeps
// its own timer.)
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}
// Its allocator too, for the large blocks its step asks for afresh each time (LibraryMemory.h).
void* b2Alloc_Default(int32 size) {
    return engine::LibraryAllocate(size);
}
void b2Free_Default(void* mem) {
    engine::LibraryFree(mem);
}
#endif

namespace engine {
namespace {

// Engines do not know their worlds, so each engine's world is found here. The engine owns it
// through its physics system, whose destruction removes the entry before the address can be
// reused by another engine. Never destroyed, so an engine outliving static destruction is safe.
std::unordered_map<const Engine*, PhysicsWorld*>& Registry() {
    static auto* registry = new std::unordered_map<const Engine*, PhysicsWorld*>();
    return *registry;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    auto& registry = Registry();
    if (auto it = registry.find(&engine); it != registry.end()) return *it->second;
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
    registry[&engine] = world.get();
    engine.AddSystem(FramePhase::Physics,
                     [world](const FrameTime& time) { world->Step(float(time.deltaTime)); });
    return *world;
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), native_(std::make_unique<Native>(*this)) {
    std::fill(std::begin(collides_), std::end(collides_), PhysicsLayers::All);
}

PhysicsWorld::~PhysicsWorld() {
    auto& registry = Registry();
    if (auto it = registry.find(engine_); it != registry.end() && it->second == this)
        registry.erase(it);
    // Bodies outliving their world (not expected: the engine destroys its scenes first) are
    // cut loose rather than left pointing into freed memory.
    for (const BodySync& s : bodies_) {
        Body2D* body = s.body;
        for (b2Fixture* f = AsBody(body->native_)->GetFixtureList(); f; f = f->GetNext()) {
            ColliderOf(f)->fixture_ = nullptr;
            ColliderOf(f)->body_ = nullptr;
        }
        body->native_ = nullptr;
        body->world_ = nullptr;
        body->slot_ = SIZE_MAX;
    }
}

void PhysicsWorld::Add(Body2D& body) {
    body.slot_ = bodies_.size();
    bodies_.push_back({&body,
                       &body.Object(),
                       body.native_,
                       {},
                       {},
                       {},
                       0,
                       body.type_,
                       body.live_,
                       body.keepInBand_,
                       body.ownBounds_,
                       {ToB2(body.lo_.x), ToB2(body.lo_.y)},
                       {ToB2(body.hi_.x), ToB2(body.hi_.y)},
                       body.moved_,
                       body.movedContext_});
}

void PhysicsWorld::Remove(Body2D& body) {
    if (body.slot_ >= bodies_.size() || bodies_[body.slot_].body != &body) return;
    bodies_[body.slot_] = bodies_.back();
    bodies_[body.slot_].body->slot_ = body.slot_;
    bodies_.pop_back();
    body.slot_ = SIZE_MAX;
}

void PhysicsWorld::PullFromObject(BodySync& s) {
    Vec2 at = s.object->Position();
    if (at == s.synced) return;
    b2Body* b = AsBody(s.native);
    b->SetTransform(ToB2(at), b->GetAngle());
    if (s.type != BodyType::Static) b->SetAwake(true);
    s.synced = at;
    s.bodyAt = s.shownFrom = FromB2(b->GetPosition());
    s.Moved();
}

void PhysicsWorld::PushToObject(BodySync& s, Moves moves, std::optional<float> betweenSteps) {
    b2Body* b = AsBody(s.native);
    float angle = b->GetAngle();
    if (moves != Moves::None) {
        const Vec2 body = FromB2(b->GetPosition());
        if (body == s.bodyAt && angle == s.angleAt && s.shownFrom == s.bodyAt) return;
        // A body set back into the band is shown where it is at once.
        s.shownFrom = moves == Moves::SetBack ? body : s.bodyAt;
        s.bodyAt = body;
    } else if (!betweenSteps || s.shownFrom == s.bodyAt) {
        return;
    }
    const Vec2 at = betweenSteps ? Vec2::Lerp(s.shownFrom, s.bodyAt, *betweenSteps) : s.bodyAt;
    SceneObject& o = *s.object;
    o.Position(at);
    if (angle != s.angleAt) {
        float parent = o.Parent() ? o.Parent()->Rotation() : 0;
        o.LocalRotation(angle / kRadiansPerDegree - parent);
    }
    s.angleAt = angle;
    // Read back: the parent's transform may round, and that must not count as a direct move.
    s.synced = o.Position();
    s.Moved();
}

// The band in the library's lengths. Whether the body had to be set back.
bool PhysicsWorld::KeepInBand(BodySync& s, Vec2 lo, Vec2 hi) {
    if (s.ownBounds) lo = s.lo, hi = s.hi;
    b2Body* b = AsBody(s.native);
    const b2Vec2 at = b->GetPosition();
    if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) return false;
    b->SetTransform({std::clamp(at.x, lo.x, hi.x), std::clamp(at.y, lo.y, hi.y)}, b->GetAngle());
    // It stops moving out; along the edge and back in it is free.
    b2Vec2 v = b->GetLinearVelocity();
    if ((at.x < lo.x && v.x < 0) || (at.x > hi.x && v.x > 0)) v.x = 0;
    if ((at.y < lo.y && v.y < 0) || (at.y > hi.y && v.y > 0)) v.y = 0;
    b->SetLinearVelocity(v);
    return true;
}

void PhysicsWorld::Step(float deltaTime) {
    for (BodySync& s : bodies_)
        if (s.live) PullFromObject(s);
    if (!(deltaTime > 0)) return;
    const bool stepped = Advance(deltaTime) > 0;
    std::optional<float> between;
    if (settings_.interpolate && settings_.fixedTimeStep > 0)
        between = float(std::clamp(carried_ / settings_.fixedTimeStep, 0.0, 1.0));
    const Vec2 lo{ToB2(settings_.bandLeft), ToB2(settings_.bandBottom)};
    const Vec2 hi{ToB2(settings_.bandRight), ToB2(settings_.bandTop)};
    for (BodySync& s : bodies_) {
        if (!s.live || s.type == BodyType::Static) continue;
        // Every frame, stepped or not: a direct move or a push between steps may have left it.
        const bool setBack = s.keepInBand && KeepInBand(s, lo, hi);
        PushToObject(s, setBack ? Moves::SetBack : stepped ? Moves::Stepped : Moves::None, between);
    }
}

int PhysicsWorld::Advance(float dt) {
    const auto& s = settings_;
    native_->world.SetContinuousPhysics(s.continuous);
    if (s.fixedTimeStep <= 0) {
        native_->world.Step(dt, s.velocityIterations, s.positionIterations);
        return 1;
    }
    carried_ += dt;
    // A frame of exactly one sub-step must not lose it to rounding.
    constexpr double kSlack = 1e-7;
    int steps = 0;
    while (carried_ + kSlack >= s.fixedTimeStep && steps < std::max(1, s.maxSubSteps)) {
        native_->world.Step(s.fixedTimeStep, s.velocityIterations, s.positionIterations);
        carried_ -= s.fixedTimeStep;
        ++steps;
    }
    carried_ = std::fmod(std::max(0.0, carried_), double(s.fixedTimeStep));
    return steps;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                        uint32_t layerMask) const {
    std::vector<Collider2D*> found;
    if (!(radius >= 0) || layerMask == 0) return found;

    struct Query : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            fixtures.push_back(fixture);
            return true;
        }
        std::vector<b2Fixture*> fixtures;
    } query;
    b2AABB box;
    box.lowerBound = ToB2(center - Vec2{radius, radius});
    box.upperBound = ToB2(center + Vec2{radius, radius});
    native_->world.QueryAABB(&query, box);

    struct Hit {
        float distanceSqr;
        Collider2D* collider;
    };
    std::vector<Hit> hits;
    for (b2Fixture* f : query.fixtures) {
        Collider2D* c = ColliderOf(f);
        if (!(layerMask & PhysicsLayers::Bit(c->Layer())) || !c->OverlapsCircle(center, radius))
            continue;
        hits.push_back({(c->WorldCenter() - center).SqrLength(), c});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.distanceSqr != b.distanceSqr) return a.distanceSqr < b.distanceSqr;
        return a.collider->Order() < b.collider->Order();
    });
    found.reserve(hits.size());
    for (const Hit& h : hits) found.push_back(h.collider);
    return found;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) const {
    const RayProbe ray(origin, direction, distance);
    if (ray.Empty() || layerMask == 0) return std::nullopt;
    distance = std::min(distance, kMaxRayDistance);

    struct Cast : b2RayCastCallback {
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = ColliderOf(fixture);
            if (!(mask & PhysicsLayers::Bit(c->Layer()))) return -1;  // skip, keep going
            if (!best || fraction < best->fraction ||
                (fraction == best->fraction && c->Order() < best->collider->Order()))
                best = RaycastHit{c, FromB2(point), Vec2{normal.x, normal.y}, fraction, 0};
            return fraction;  // only closer hits from now on (equal ones still come)
        }
        uint32_t mask = 0;
        std::optional<RaycastHit> best;
    } cast;
    cast.mask = layerMask;
    native_->world.RayCast(&cast, ToB2(ray.Start()), ToB2(ray.End()));
    if (cast.best) cast.best->distance = cast.best->fraction * distance;
    return cast.best;
}

RayProbe::RayProbe(Vec2 origin, Vec2 direction, float distance) {
    const float length = direction.Length();
    if (!(distance > 0) || !(length > 1e-12f)) return;
    distance = std::min(distance, PhysicsWorld::kMaxRayDistance);
    start_ = origin;
    end_ = origin + direction / length * distance;
    empty_ = false;
}

std::optional<float> RayProbe::Enters(const Collider2D& collider) const {
    if (empty_ || !collider.fixture_) return std::nullopt;
    b2Fixture* fixture = AsFixture(collider.fixture_);
    const b2Body* body = fixture->GetBody();
    if (!body->IsEnabled()) return std::nullopt;
    // What the world's cast hands each fixture it meets.
    b2RayCastInput input;
    input.p1 = ToB2(start_);
    input.p2 = ToB2(end_);
    input.maxFraction = 1;
    if (fixture->GetType() == b2Shape::e_circle) {
        // The circle's own test, step for step in the same arithmetic, without the normal
        // nobody here reads: units are circles, and the look-ahead tries a crowd of them.
        const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
        const b2Transform& xf = body->GetTransform();
        const b2Vec2 position = xf.p + b2Mul(xf.q, circle->m_p);
        const b2Vec2 s = input.p1 - position;
        const float b = b2Dot(s, s) - circle->m_radius * circle->m_radius;
        const b2Vec2 r = input.p2 - input.p1;
        const float c = b2Dot(s, r);
        const float rr = b2Dot(r, r);
        const float sigma = c * c - rr * b;
        if (sigma < 0.0f || rr < b2_epsilon) return std::nullopt;
        const float a = -(c + b2Sqrt(sigma));
        if (0.0f <= a && a <= input.maxFraction * rr) return a / rr;
        return std::nullopt;
    }
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, 0)) return std::nullopt;
    return output.fraction;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsLayers::Check(layerA);
    PhysicsLayers::Check(layerB);
    uint32_t a = PhysicsLayers::Bit(layerA), b = PhysicsLayers::Bit(layerB);
    if (ignore) {
        collides_[layerA] &= ~b;
        collides_[layerB] &= ~a;
    } else {
        collides_[layerA] |= b;
        collides_[layerB] |= a;
    }
    RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    PhysicsLayers::Check(layerA);
    PhysicsLayers::Check(layerB);
    return !(collides_[layerA] & PhysicsLayers::Bit(layerB));
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = native_->world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->GetFixtureList()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        // Contacts between two sleepers are never updated: a newly allowed pair must wake.
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

size_t PhysicsWorld::ContactCount() const {
    return size_t(native_->world.GetContactCount());
}

size_t PhysicsWorld::AwakeBodyCount() const {
    size_t awake = 0;
    for (const BodySync& s : bodies_)
        if (s.live && AsBody(s.native)->IsAwake()) ++awake;
    return awake;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask) {
    return PhysicsWorld::Of(Engine::Current()).OverlapCircleAll(center, radius, layerMask);
}

std::optional<RaycastHit> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                             uint32_t layerMask) {
    return PhysicsWorld::Of(Engine::Current()).Raycast(origin, direction, distance, layerMask);
}

}  // namespace engine
