/*
 * Steps tweens and sequences through their life and implements the handles that control them.
 * Advance checks the target, uses up the delay, gives the remaining time to the node's own Update
 * and calls Finish at the end; completing early goes through CompleteNow and JumpToEnd to the same
 * Finish. A sequence advances its steps in the same way, handing unused time from one to the next.
 * Setters and callbacks may kill or complete the very node that is running, so the active flag is
 * checked again after they return. Handles hold weak pointers and lock them for the length of a
 * call.
 */
#include "engine/tween/Tween.h"

#include <exception>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenNodes.h"

namespace engine {
namespace detail {

StepResult TweenNode::Advance(double dt, double& leftover) {
    if (!active) return StepResult::Finished;
    if (target.Gone()) {
        Deactivate();
        return StepResult::TargetLost;
    }
    // Set before the delay is counted, so RequireNotRun refuses a new delay or speed even while
    // the tween is still waiting.
    advanced = true;
    if (waited_ < delay) {
        waited_ += dt;
        if (waited_ < delay - kTweenEpsilon) return StepResult::Running;
        // Only the time past the delay moves the tween: with a delay of 0.5, 0.4 already waited
        // and a dt of 0.2, Update gets 0.1. Setting waited_ to the delay closes the wait even if
        // it ended a rounding error short.
        dt = std::max(0.0, waited_ - delay);
        waited_ = delay;
    }
    StepResult r = Update(dt, leftover);
    if (r == StepResult::Running) return r;
    if (r == StepResult::TargetLost) {
        Deactivate();
        return r;
    }
    return Finish();
}

StepResult TweenNode::CompleteNow() {
    if (!active) return StepResult::Finished;
    if (target.Gone()) {
        Deactivate();
        return StepResult::TargetLost;
    }
    if (JumpToEnd() == StepResult::TargetLost) {
        Deactivate();
        return StepResult::TargetLost;
    }
    return Finish();
}

StepResult TweenNode::Finish() {
    if (!active) return StepResult::Finished;  // killed by its own setter or callbacks
    active = false;
    if (onComplete) {
        // Moved out so it runs once, even if it kills or completes this tween again.
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        callback();
    }
    return StepResult::Finished;
}

void SequenceNode::Deactivate() {
    active = false;
    for (auto& step : steps)
        if (step.node) step.node->Deactivate();
}

// Lets a kill by target find the outermost sequence through nested ones. Steps are matched whether
// or not they have already ended.
bool SequenceNode::Matches(const Trackable& t, std::string_view prop) const {
    if (TweenNode::Matches(t, prop)) return true;
    for (const auto& step : steps)
        if (step.node && step.node->Matches(t, prop)) return true;
    return false;
}

StepResult SequenceNode::Update(double dt, double& leftover) {
    // Steps are copied out: a callback may append to this sequence.
    while (next_ < steps.size()) {
        auto node = steps[next_].node;
        if (!node) {
            auto callback = steps[next_].callback;
            // Moved on before the call, so a callback that completes this sequence is not called a
            // second time by JumpToEnd.
            ++next_;
            if (callback) callback();
            if (!active) return StepResult::Finished;
            continue;
        }
        if (!node->active) {  // killed on its own: skipped
            ++next_;
            continue;
        }
        double left = 0;
        StepResult r = node->Advance(dt, left);
        if (!active) return StepResult::Finished;
        if (r != StepResult::Finished) return r;
        ++next_;
        // The next step gets only the unused time: a step with 0.05 s to go and a dt of 0.2 passes
        // on 0.15.
        dt = left;
    }
    // After the last step, or with no steps at all, the rest goes to the sequence around this one.
    leftover = dt;
    return StepResult::Finished;
}

StepResult SequenceNode::JumpToEnd() {
    while (next_ < steps.size()) {
        auto node = steps[next_].node;
        auto callback = steps[next_].callback;
        ++next_;
        if (node) {
            if (node->CompleteNow() == StepResult::TargetLost) return StepResult::TargetLost;
        } else if (callback) {
            callback();
        }
        if (!active) return StepResult::Finished;
    }
    return StepResult::Finished;
}

void KillNode(TweenNode& node, bool complete) {
    if (!node.active) return;
    if (!complete) {
        node.Deactivate();
        return;
    }
    try {
        node.CompleteNow();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: ") + e.what());
        node.Deactivate();
    } catch (...) {
        Log::Error("Tween: unknown error");
        node.Deactivate();
    }
}

namespace {

void RequireNotRun(const TweenNode& node, const char* what) {
    if (node.advanced) throw InvalidOperationError(std::string(what) + " after the tween has run");
}

}  // namespace
}  // namespace detail

// ---- Tween ----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    // The ease is read at each step, so a change while running applies from the next one.
    if (auto n = node_.lock()) n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto n = node_.lock()) {
        detail::RequireNotRun(*n, "SetDelay");
        n->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto n = node_.lock()) n->unscaled = unscaled;
    return *this;
}

Tween& Tween::AtSpeed(float unitsPerSecond) {
    // Written as a negation so that NaN is refused too. It throws even when the handle no longer
    // names a tween.
    if (!(unitsPerSecond > 0)) throw InvalidOperationError("A tween's speed must be positive");
    if (auto n = node_.lock()) {
        detail::RequireNotRun(*n, "AtSpeed");
        n->speed = unitsPerSecond;
        // Stays 0 until the start value is read; then 300 units at 100 per second give 3 s.
        n->duration = 0;
    }
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (auto n = node_.lock()) n->target = target;
    return *this;
}

Tween& Tween::SetProperty(std::string property) {
    if (auto n = node_.lock()) n->property = std::move(property);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto n = node_.lock()) n->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    // The locked pointer keeps the node alive while its own callbacks run.
    if (auto n = node_.lock()) detail::KillNode(*n, complete);
}

bool Tween::IsActive() const {
    auto n = node_.lock();
    // An ended node stays in memory until its manager next cleans up, so the flag has to be
    // checked as well.
    return n && n->active;
}

float Tween::Duration() const {
    auto n = node_.lock();
    return n ? float(n->duration) : 0.0f;
}

// ---- Sequence -------------------------------------------------------------------------------

namespace {

// The checks come before the first change, so a refused append leaves both sides as they were. An
// expired tween handle arrives here as null.
void AppendNode(detail::SequenceNode& sequence, const std::shared_ptr<detail::TweenNode>& node) {
    if (!sequence.active) throw InvalidOperationError("Append to a sequence that has ended");
    if (!node || !node->active) throw InvalidOperationError("Append of a tween that has ended");
    if (node.get() == &sequence) throw InvalidOperationError("A sequence cannot contain itself");
    if (node->inSequence) throw InvalidOperationError("The tween is already in a sequence");
    detail::RequireNotRun(*node, "Append");
    node->inSequence = true;  // its manager drops it; the sequence runs it now
    sequence.steps.push_back({node, nullptr});
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto s = node_.lock()) AppendNode(*s, tween.node_.lock());
    return *this;
}

Sequence& Sequence::Append(const Sequence& sequence) {
    if (auto s = node_.lock()) AppendNode(*s, sequence.node_.lock());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The interval is owned by its step alone and never enters a manager's list. A negative length
    // becomes 0.
    if (auto s = node_.lock())
        AppendNode(*s, std::make_shared<detail::IntervalNode>(std::max(0.0f, seconds)));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = node_.lock()) {
        if (!s->active) throw InvalidOperationError("Append to a sequence that has ended");
        // A null node marks a callback step. An empty function is accepted and skipped when
        // reached.
        s->steps.push_back({nullptr, std::move(callback)});
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (auto s = node_.lock()) {
        detail::RequireNotRun(*s, "SetDelay");
        s->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    if (auto s = node_.lock()) s->unscaled = unscaled;
    return *this;
}

Sequence& Sequence::SetTarget(TweenTarget target) {
    if (auto s = node_.lock()) s->target = target;
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (auto s = node_.lock()) s->onComplete = std::move(callback);
    return *this;
}

void Sequence::Kill(bool complete) {
    if (auto s = node_.lock()) detail::KillNode(*s, complete);
}

bool Sequence::IsActive() const {
    auto s = node_.lock();
    return s && s->active;
}

}  // namespace engine
