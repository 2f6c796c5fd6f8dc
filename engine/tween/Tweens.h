#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;
class SceneObject;
struct FrameTime;

// Runs the tweens of one engine, once a frame in its late phase (after routines, before
// physics). A tween's first step is in the next late phase after it was made, so one made in
// a tween's callback starts in the next frame; chain with a Sequence to carry time over.
// An exception from a getter, setter or callback is logged and ends that tween only.
class Tweens {
public:
    // The engine's tweens, made on first use; they go when the engine goes.
    static Tweens& Of(Engine& engine);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // A tween from the value get() answers when it starts to `to`, written through set().
    Tween ToFloat(std::function<float()> get, std::function<void(float)> set, float to,
                  float duration, TweenTarget target = {});
    Tween ToVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                 TweenTarget target = {});
    Tween ToColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                  float duration, TweenTarget target = {});
    Sequence NewSequence();

    // Kills, without completion, the tweens of a target (only those of one property if
    // given), and every sequence holding one. Answers how many were killed.
    size_t KillTarget(const Trackable& target, std::string_view property = {});
    void KillAll();
    // Running tweens and sequences, not counting those inside a sequence.
    size_t ActiveCount() const;
    Engine& GetEngine() const { return *engine_; }

private:
    explicit Tweens(Engine& engine) : engine_(&engine) {}
    template <typename T>
    Tween Start(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                TweenTarget target);
    void Update(const FrameTime& time);

    Engine* engine_;
    std::vector<std::shared_ptr<detail::TweenNode>> nodes_;
};

// Starters on the current engine, for values behind a getter and a setter (sprite colours,
// body positions, interface positions).
Tween TweenFloat(std::function<float()> get, std::function<void(float)> set, float to,
                 float duration, TweenTarget target = {});
Tween TweenVec2(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration,
                TweenTarget target = {});
Tween TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                 float duration, TweenTarget target = {});
Sequence TweenSequence();

// Starters for a scene object's transform on the object's engine; the object is the target.
// Properties: "Position", "LocalPosition", "Scale" (local scale).
Tween TweenPosition(SceneObject& object, Vec2 to, float duration);
Tween TweenLocalPosition(SceneObject& object, Vec2 to, float duration);
Tween TweenPositionAtSpeed(SceneObject& object, Vec2 to, float speed);
Tween TweenScale(SceneObject& object, Vec2 to, float duration);

}  // namespace engine
