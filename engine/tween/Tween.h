#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenNode;
class ValueTweenNode;
class SequenceNode;
}  // namespace detail

// The object a tween animates. While a target is set, the tween ends silently (no setter, no
// callback) once the target is gone, so its getter and setter never touch freed memory.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(const Trackable* target) : set_(target != nullptr), handle_(target) {}
    TweenTarget(const Trackable& target) : set_(true), handle_(&target) {}
    // A handle that is already dead gives a target that is already gone.
    template <typename T>
    TweenTarget(const Handle<T>& target) : set_(true) {
        if (const T* t = target.Get()) handle_ = Handle<const Trackable>(t);
    }

    bool IsSet() const { return set_; }
    bool Gone() const { return set_ && !handle_.Alive(); }
    const Trackable* Get() const { return handle_.Get(); }

private:
    bool set_ = false;
    Handle<const Trackable> handle_;
};

// A handle to one running tween of a value. Copies name the same tween; a handle outliving its
// tween (finished, killed, or its engine gone) is inactive and its calls do nothing. Settings
// return the handle so they chain: TweenPosition(o, to, 0.3f).SetEase(Ease::Linear).
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Waits this many seconds before reading the start value. Only before the tween has run.
    Tween& SetDelay(float seconds);
    // Runs on real time, so it still moves while the game is paused (time scale 0).
    Tween& SetUnscaled(bool unscaled = true);
    // Moves at this many units per second instead of over a fixed duration; the duration is
    // the distance from the start value to the end over the speed. Only before it has run.
    Tween& AtSpeed(float unitsPerSecond);
    Tween& SetTarget(TweenTarget target);
    // A name of what is animated ("Position", "Color"), so Tweens::KillTarget can pick it.
    Tween& SetProperty(std::string property);
    // Called once, in the frame the tween reaches its end value.
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween; with complete, it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Seconds from start to end; for a speed-based tween known once it has started (0 before).
    float Duration() const;

private:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::ValueTweenNode> node) : node_(std::move(node)) {}
    std::weak_ptr<detail::ValueTweenNode> node_;
};

// Tweens, pauses and callbacks run one after another; time left over when one ends carries
// into the next within the same frame. An appended tween belongs to the sequence: it no longer
// runs on its own, and its own real-time setting is ignored (the sequence's counts).
class Sequence {
public:
    Sequence() = default;

    // Appending needs a tween that has not run yet and belongs to no other sequence.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

    Sequence& SetDelay(float seconds);
    Sequence& SetUnscaled(bool unscaled = true);
    Sequence& SetTarget(TweenTarget target);
    Sequence& OnComplete(std::function<void()> callback);

    // With complete, the rest of the sequence runs at once: tweens jump to their ends and
    // every remaining callback is called, in order.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    friend class Tweens;
    explicit Sequence(std::weak_ptr<detail::SequenceNode> node) : node_(std::move(node)) {}
    std::weak_ptr<detail::SequenceNode> node_;
};

}  // namespace engine
