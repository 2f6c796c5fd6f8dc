/*
 * Keeps one tween manager per engine, creates tweens and sequences in it and advances them each
 * frame. The free starter functions find the manager through Of and add a node to its list; the
 * caller gets a handle that only points weakly at that node. Killing or appending a node just
 * marks it, and Update drops marked nodes after its loop. That is why setters and callbacks may
 * start, kill or append tweens in the middle of a pass.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenNodes.h"

namespace engine {
namespace {

// Engines do not know their tweens, so each engine's manager is found here. The engine owns
// it through its late system, whose destruction removes the entry before the address can be
// reused. Never destroyed, so an engine that outlives static destruction stays safe.
std::unordered_map<const Engine*, Tweens*>& Registry() {
    static auto* registry = new std::unordered_map<const Engine*, Tweens*>();
    return *registry;
}

}  // namespace

Tweens& Tweens::Of(Engine& engine) {
    auto& registry = Registry();
    if (auto it = registry.find(&engine); it != registry.end()) return *it->second;
    // The constructor is private, which rules out make_shared. The copy captured by the system
    // below is what keeps the manager alive after this call.
    std::shared_ptr<Tweens> tweens(new Tweens(engine));
    registry[&engine] = tweens.get();
    engine.AddSystem(FramePhase::Late, [tweens](const FrameTime& time) { tweens->Update(time); });
    return *tweens;
}

Tweens::~Tweens() {
    auto& registry = Registry();
    // Erases only its own entry. This also cleans up if adding the system throws, since the entry
    // was made before it.
    if (auto it = registry.find(engine_); it != registry.end() && it->second == this)
        registry.erase(it);
}

template <typename T>
Tween Tweens::Start(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                    TweenTarget target) {
    if (!get || !set) throw InvalidOperationError("A tween needs a getter and a setter");
    auto node = std::make_shared<detail::ValueNode<T>>(std::move(get), std::move(set), to);
    // A zero or negative duration writes the end value in the tween's first step after any delay.
    // The start value is not read here but in that first step.
    node->duration = std::max(0.0f, duration);
    node->target = target;
    nodes_.push_back(node);
    return Tween(node);
}

Tween Tweens::ToFloat(std::function<float()> get, std::function<void(float)> set, float to,
                      float duration, TweenTarget target) {
    return Start<float>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::ToVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                     float duration, TweenTarget target) {
    return Start<Vec2>(std::move(get), std::move(set), to, duration, target);
}

Tween Tweens::ToColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration, TweenTarget target) {
    return Start<Color>(std::move(get), std::move(set), to, duration, target);
}

Sequence Tweens::NewSequence() {
    // Needs its steps before its first late phase: an empty sequence without a delay ends there,
    // and its handle then no longer accepts any.
    auto node = std::make_shared<detail::SequenceNode>();
    nodes_.push_back(node);
    return Sequence(node);
}

size_t Tweens::KillTarget(const Trackable& target, std::string_view property) {
    size_t killed = 0;
    for (auto& node : nodes_) {
        // Tweens inside a sequence are passed over because the sequence matches through them and
        // is killed whole. A sequence with two tweens of the target therefore counts as one.
        if (!node->active || node->inSequence || !node->Matches(target, property)) continue;
        node->Deactivate();
        ++killed;
    }
    return killed;
}

void Tweens::KillAll() {
    // Only marked: this may run inside Update, which removes them.
    for (auto& node : nodes_) node->Deactivate();
}

size_t Tweens::ActiveCount() const {
    // Ended and appended nodes stay in the list until the next Update, so its size would count too
    // many.
    return size_t(std::count_if(nodes_.begin(), nodes_.end(),
                                [](const auto& n) { return n->active && !n->inSequence; }));
}

void Tweens::Update(const FrameTime& time) {
    // Tweens made during this pass are appended and wait for the next frame.
    const size_t count = nodes_.size();
    // Goes by index because a callback that starts a tween can make the vector reallocate, which
    // would break iterators and references.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenNode> node = nodes_[i];
        if (!node->active || node->inSequence) continue;
        // A dt of 0 still advances the node, so a lost target is noticed and a zero-length tween
        // finishes.
        const double dt = node->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        try {
            double leftover = 0;
            node->Advance(dt, leftover);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween: ") + e.what());
            // Without this the tween could stay active and throw again in the next frame.
            node->Deactivate();
        } catch (...) {
            Log::Error("Tween: unknown error");
            node->Deactivate();
        }
    }
    // Appended nodes leave the list here but live on through the pointer in their sequence's step.
    std::erase_if(nodes_, [](const auto& n) { return !n->active || n->inSequence; });
}

// ---- Starters -------------------------------------------------------------------------------

Tween TweenFloat(std::function<float()> get, std::function<void(float)> set, float to,
                 float duration, TweenTarget target) {
    return Tweens::Of(Engine::Current())
        .ToFloat(std::move(get), std::move(set), to, duration, target);
}

Tween TweenVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                TweenTarget target) {
    return Tweens::Of(Engine::Current())
        .ToVec2(std::move(get), std::move(set), to, duration, target);
}

Tween TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration, TweenTarget target) {
    return Tweens::Of(Engine::Current())
        .ToColor(std::move(get), std::move(set), to, duration, target);
}

Sequence TweenSequence() {
    return Tweens::Of(Engine::Current()).NewSequence();
}

// The object is the target, so these lambdas never run once it is gone.
Tween TweenPosition(SceneObject& object, Vec2 to, float duration) {
    SceneObject* o = &object;
    return Tweens::Of(o->GetEngine())
        .ToVec2([o] { return o->Position(); }, [o](Vec2 p) { o->Position(p); }, to, duration, o)
        .SetProperty("Position");
}

Tween TweenLocalPosition(SceneObject& object, Vec2 to, float duration) {
    SceneObject* o = &object;
    return Tweens::Of(o->GetEngine())
        .ToVec2([o] { return o->LocalPosition(); }, [o](Vec2 p) { o->LocalPosition(p); }, to,
                duration, o)
        .SetProperty("LocalPosition");
}

Tween TweenPositionAtSpeed(SceneObject& object, Vec2 to, float speed) {
    // Checked before the tween exists, so a refused speed leaves nothing running.
    if (!(speed > 0)) throw InvalidOperationError("A tween's speed must be positive");
    // The 0 is only a placeholder: the duration is worked out at the start, so 300 units at a
    // speed of 150 take 2 s.
    return TweenPosition(object, to, 0).AtSpeed(speed);
}

Tween TweenScale(SceneObject& object, Vec2 to, float duration) {
    SceneObject* o = &object;
    // Animates the local scale, but KillTarget has to be given "Scale" to pick it.
    return Tweens::Of(o->GetEngine())
        .ToVec2([o] { return o->LocalScale(); }, [o](Vec2 s) { o->LocalScale(s); }, to, duration, o)
        .SetProperty("Scale");
}

}  // namespace engine
