/*
 * Keeps an animation state level with the game clock lazily: CatchUp adds the elapsed time and
 * marks the pose stale, and Posed applies the state and recomputes world transforms only when it
 * finds that mark. Drawing goes through Posed, then moves and tints the triangles it appended.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefetch.h"
#include "engine/core/SceneObject.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(data) {}

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    // Brings the clock to now before the swap, so the new state is not advanced by time that
    // passed under the old one.
    CatchUp();
    const float timeScale = state_.TimeScale();
    skeleton_ = Skeleton(data);
    state_ = AnimationState(data);
    state_.TimeScale(timeScale);
    Refresh();
}

void SkeletonAnimation::Refresh() {
    CatchUp();
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
    posed_ = true;
}

const Skeleton& SkeletonAnimation::Posed() const {
    CatchUp();
    if (!posed_) {
        state_.Apply(skeleton_);
        skeleton_.UpdateWorldTransform();
        posed_ = true;
    }
    return skeleton_;
}

void SkeletonAnimation::Prefetch() const {
    engine::Prefetch(skeleton_.Slots().data(), skeleton_.Slots().size() * sizeof(Skeleton::Slot));
    engine::Prefetch(skeleton_.Bones().data(), skeleton_.Bones().size() * sizeof(Skeleton::Bone));
    state_.Prefetch();
}

void SkeletonAnimation::Advance(float deltaTime) {
    CatchUp();
    state_.Update(deltaTime);
    Refresh();
}

void SkeletonAnimation::OnEnabled() {
    time_ = &GetEngine().Time();
    // Time spent disabled is skipped: the next CatchUp counts from here.
    clock_ = time_->time;
    ticking_ = true;
}

void SkeletonAnimation::OnDisabled() {
    // Must precede clearing ticking_, after which CatchUp returns at once.
    CatchUp();
    ticking_ = false;
}

void SkeletonAnimation::CatchUp() const {
    if (!ticking_) return;
    const double now = time_->time;
    if (now == clock_) return;
    state_.Update(float(now - clock_));
    clock_ = now;
    posed_ = false;
}

void SkeletonAnimation::BuildWorldMesh(std::vector<Vertex>& out) const {
    if (!visible) return;
    // Vertices already in out are not this skeleton's and must stay untouched.
    const size_t first = out.size();
    Posed().BuildMesh(out);
    const Color tint = color();
    const SceneObject& o = Object();
    for (size_t i = first; i < out.size(); ++i) {
        Vertex& v = out[i];
        v.position = o.TransformPoint(v.position);
        v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    }
}

}  // namespace engine
