#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"

namespace engine {

// An animated skeleton drawn for its scene object. Each frame it advances its animation state
// by the game's delta time, applies it and updates the world transforms; the renderer's tint
// colour tints the whole skeleton (the hit flash).
class SkeletonAnimation : public Renderer {
public:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

    // The skeleton as last posed; Posed() brings it up to the state's time first.
    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    const Skeleton& Posed() const;
    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }

    // Swaps in another skeleton (another family's rig), starting from its setup pose with no
    // animation playing.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // Poses the skeleton from the state now, without advancing time: after a skin or
    // animation change, so the change shows in the same frame.
    void Refresh();
    // Advances the state by deltaTime seconds and poses the skeleton.
    void Advance(float deltaTime);
    // Marks the pose as behind the state: it is brought up to date when drawn or asked for,
    // so skeletons nobody looks at (a headless run) cost only their clocks.
    void Invalidate() { posed_ = false; }

    // The skeleton's triangles placed in the world by the object's transform, tinted by
    // color(). Appends; nothing while not visible.
    void BuildWorldMesh(std::vector<Vertex>& out) const;

protected:
    void OnFrame() override;

private:
    mutable Skeleton skeleton_;
    AnimationState state_;
    mutable bool posed_ = false;
};

}  // namespace engine
