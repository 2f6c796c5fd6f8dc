#pragma once

// The tweens' internals, shared by Tween.cpp and Tweens.cpp. Not for use outside engine/tween.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// As for routines: a tween within this many seconds of its end has ended, so fixed steps that
// add up to its duration finish it on that frame despite rounding.
constexpr double kTweenEpsilon = 1e-6;

enum class StepResult { Running, Finished, TargetLost };

class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Advances by dt seconds. On Finished, leftover holds the time beyond the end. TargetLost:
    // the target (or a target inside a sequence) is gone and nothing more was called.
    StepResult Advance(double dt, double& leftover);
    // Jumps to the end and calls OnComplete (Kill with completion).
    StepResult CompleteNow();
    virtual void Deactivate() { active = false; }
    virtual bool Matches(const Trackable& t, std::string_view prop) const {
        return target.Get() == &t && (prop.empty() || prop == property);
    }

    bool active = true;
    bool advanced = false;  // has been advanced at least once (its delay is running)
    bool inSequence = false;
    bool unscaled = false;
    double delay = 0;
    TweenTarget target;
    std::string property;
    std::function<void()> onComplete;

protected:
    virtual StepResult Update(double dt, double& leftover) = 0;
    virtual StepResult JumpToEnd() = 0;

private:
    StepResult Finish();
    double waited_ = 0;
};

class ValueTweenNode : public TweenNode {
public:
    Ease ease = Ease::Default;
    double duration = 0;
    float speed = 0;  // > 0: the duration comes from the distance when the tween starts
    double elapsed = 0;
    bool begun = false;  // the start value has been read
};

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
inline Color Lerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
inline float Distance(float a, float b) {
    return std::fabs(b - a);
}
inline float Distance(Vec2 a, Vec2 b) {
    return Vec2::Distance(a, b);
}
inline float Distance(Color a, Color b) {
    float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

template <typename T>
class ValueNode final : public ValueTweenNode {
public:
    ValueNode(std::function<T()> get, std::function<void(T)> set, T to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}

protected:
    StepResult Update(double dt, double& leftover) override {
        if (!begun) {
            from_ = get_();
            if (speed > 0) duration = double(Distance(from_, to_)) / speed;
            begun = true;
        }
        elapsed += dt;
        if (elapsed >= duration - kTweenEpsilon) {
            set_(to_);  // exactly the end value, whatever the rounding of the steps
            leftover = std::max(0.0, elapsed - duration);
            return StepResult::Finished;
        }
        set_(Lerp(from_, to_, Evaluate(ease, float(elapsed / duration))));
        return StepResult::Running;
    }
    StepResult JumpToEnd() override {
        set_(to_);
        return StepResult::Finished;
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{};
    T to_;
};

class IntervalNode final : public TweenNode {
public:
    explicit IntervalNode(double seconds) : duration_(seconds) {}

protected:
    StepResult Update(double dt, double& leftover) override {
        elapsed_ += dt;
        if (elapsed_ < duration_ - kTweenEpsilon) return StepResult::Running;
        leftover = std::max(0.0, elapsed_ - duration_);
        return StepResult::Finished;
    }
    StepResult JumpToEnd() override { return StepResult::Finished; }

private:
    double duration_;
    double elapsed_ = 0;
};

class SequenceNode final : public TweenNode {
public:
    struct Step {
        std::shared_ptr<TweenNode> node;
        std::function<void()> callback;
    };
    std::vector<Step> steps;

    void Deactivate() override;
    bool Matches(const Trackable& t, std::string_view prop) const override;

protected:
    StepResult Update(double dt, double& leftover) override;
    StepResult JumpToEnd() override;

private:
    size_t next_ = 0;
};

// Kill for both handles: exceptions from a completing setter or callback are logged.
void KillNode(TweenNode& node, bool complete);

}  // namespace engine::detail
