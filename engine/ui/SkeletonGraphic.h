#pragma once

#include <memory>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An animated skeleton on the interface: drawn at its rect's pivot, `pixelsPerUnit` canvas
// units to one skeleton unit, tinted by its colour. Never a raycast target.
class SkeletonGraphic : public Graphic {
public:
    explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data, float pixelsPerUnit = 100)
        : Graphic(false), pixelsPerUnit(pixelsPerUnit), skeleton_(data), state_(data) {}

    float pixelsPerUnit;
    bool flipX = false;

    Skeleton& skeleton() { return skeleton_; }
    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }
    // Swaps in another rig (another family's skeleton).
    void SetData(std::shared_ptr<const SkeletonData> data) {
        skeleton_ = Skeleton(data);
        state_ = AnimationState(data);
        posed_ = false;
    }
    void Invalidate() { posed_ = false; }
    // The skeleton posed at the state's time.
    const Skeleton& Posed() const {
        if (!posed_) {
            state_.Apply(skeleton_);
            skeleton_.UpdateWorldTransform();
            posed_ = true;
        }
        return skeleton_;
    }

protected:
    void OnFrame() override {
        state_.Update(float(GetEngine().Time().deltaTime));
        posed_ = false;
    }

private:
    mutable Skeleton skeleton_;
    AnimationState state_;
    mutable bool posed_ = false;
};

}  // namespace engine
