#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class Engine;
class Body2D;
class Collider2D;

struct PhysicsSettings {
    int velocityIterations = 8;
    int positionIterations = 3;
    // Above 0: the world advances in steps of this many seconds, carrying what is left of a
    // frame into the next one. 0: one step of the frame's own delta.
    float fixedTimeStep = 0;
    // With a fixed step: between steps, objects are shown on the way from where their bodies
    // were before the last step to where it left them, by the time carried since, so frames
    // more often than steps still show even motion (a step behind the bodies). The bodies
    // themselves move only in steps; queries find them there.
    bool interpolate = false;
    // Sub-steps per frame at most; time beyond is dropped, so one long frame cannot snowball.
    int maxSubSteps = 8;
    // Sweeps fast bodies so they cannot pass through others between steps. Crowds of slow
    // walkers do not need it.
    bool continuous = true;
    // Bodies that keep in band (BodySettings::keepInBand) end every frame's physics with their
    // centres within this box (unless they have bounds of their own, Body2D::KeepWithin): one
    // outside is set back on the edge and stops moving outwards, whatever took it there (a
    // crowd's push, MovePosition, a direct move).
    float bandBottom = -std::numeric_limits<float>::infinity();
    float bandTop = std::numeric_limits<float>::infinity();
    float bandLeft = -std::numeric_limits<float>::infinity();
    float bandRight = std::numeric_limits<float>::infinity();
};

struct RaycastHit {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float fraction = 0;  // of the cast distance
    float distance = 0;
};

// A ray as PhysicsWorld::Raycast casts it, tried against chosen colliders one at a time with
// the library's own shape test: a collider entered at fraction f here is one the world's ray
// meets at f. For callers that know which few colliders can lie on the ray.
class RayProbe {
public:
    RayProbe(Vec2 origin, Vec2 direction, float distance);
    // A zero direction or distance hits nothing.
    bool Empty() const { return empty_; }
    Vec2 Start() const { return start_; }
    Vec2 End() const { return end_; }
    // The fraction of the distance at which the ray enters the collider, when the collider
    // takes part in its world (the layer is the caller's to check).
    std::optional<float> Enters(const Collider2D& collider) const;

private:
    Vec2 start_, end_;
    bool empty_ = true;
};

// The 2D world of one engine: zero gravity, stepped once a frame in the engine's physics
// phase with the frame's scaled delta (a zero delta does not step). Before a step, bodies whose
// scene objects were moved directly are moved to them; after it, scene objects follow their
// bodies.
class PhysicsWorld {
public:
    // The engine's world, made on first use; it goes when the engine goes.
    static PhysicsWorld& Of(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsSettings& Settings() { return settings_; }
    const PhysicsSettings& Settings() const { return settings_; }

    // What the frame does: carries direct object moves to the bodies, advances the world by
    // deltaTime seconds (sub-stepped if the settings say so) and moves the objects after.
    void Step(float deltaTime);

    // Every collider on the mask's layers whose shape overlaps the circle, touching included.
    // Triggers count. Ordered by the distance from the centre to the collider's centre, then
    // by the colliders' creation order, so equal inputs give equal results.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              uint32_t layerMask = PhysicsLayers::All) const;
    // The closest collider on the mask's layers that the ray enters within distance (an
    // infinite distance reaches kMaxRayDistance). A collider containing the ray's start is not
    // reported; one whose edge the start lies on is reported only when the ray heads inwards.
    // Equal fractions go to the earlier created collider. A zero direction or distance hits
    // nothing.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      uint32_t layerMask = PhysicsLayers::All) const;
    static constexpr float kMaxRayDistance = 1e6f;

    // The collision matrix: by default every layer collides with every layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    size_t BodyCount() const { return bodies_.size(); }
    size_t AwakeBodyCount() const;
    // Pairs whose bounds overlap, touching or not: what the solver and the narrow phase cost.
    size_t ContactCount() const;
    Engine& GetEngine() const { return *engine_; }

private:
    friend class Body2D;
    friend class Collider2D;
    struct Native;

    explicit PhysicsWorld(Engine& engine);
    void Add(Body2D& body);
    void Remove(Body2D& body);
    int Advance(float dt);  // the library's steps taken
    void RefilterAll();

    // What the step reads of a body to keep it and its object together, kept in one array so
    // the passes before and after the library's step do not visit the components.
    struct BodySync {
        Body2D* body;
        SceneObject* object;
        void* native;
        Vec2 synced;        // the object's position when it was last placed or moved
        Vec2 bodyAt;        // the body's position then
        Vec2 shownFrom;     // where the body was before the step that took it to bodyAt
        float angleAt = 0;  // and its angle, in radians
        BodyType type;
        bool live = false;
        bool keepInBand = false;
        bool ownBounds = false;  // lo and hi instead of the world's band
        Vec2 lo, hi;
        Body2D::MovedListener moved;
        void* movedContext;
        void Moved() const {
            if (moved) moved(movedContext, synced, bodyAt);
        }
    };
    BodySync& SyncOf(const Body2D& body) { return bodies_[body.slot_]; }
    static void PullFromObject(BodySync& s);  // the object was moved directly
    // How a body may have moved since the frame's direct moves reached it: in a step, set
    // back into the band, or not at all (only shown further on its way between steps;
    // betweenSteps is the share of a step carried since the last, when interpolating).
    enum class Moves { None, Stepped, SetBack };
    static void PushToObject(BodySync& s, Moves moves, std::optional<float> betweenSteps);
    // lo and hi in the library's lengths.
    static bool KeepInBand(BodySync& s, Vec2 lo, Vec2 hi);

    Engine* engine_;
    std::unique_ptr<Native> native_;
    PhysicsSettings settings_;
    std::vector<BodySync> bodies_;
    uint32_t collides_[PhysicsLayers::Count];  // row per layer: the layers it collides with
    double carried_ = 0;                       // sub-step time left from earlier frames
};

// Queries on the current engine's world, for game code.
struct Physics2D {
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = PhysicsLayers::All);
    static std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                             uint32_t layerMask = PhysicsLayers::All);
};

}  // namespace engine
