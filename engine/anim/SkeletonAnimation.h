#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"

namespace engine {

struct FrameTime;

// An animated skeleton drawn for its scene object. While enabled, its animation state keeps the
// game's time; the renderer's tint colour tints the whole skeleton (the hit flash). The clock
// is read when the state or the pose is asked for, so a crowd of skeletons costs nothing in
// the frames nobody looks at them.
class SkeletonAnimation : public Renderer {
public:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

    // The skeleton as last posed; Posed() brings it up to the state's time first.
    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    const Skeleton& Posed() const;
    AnimationState& state() {
        CatchUp();
        return state_;
    }
    const AnimationState& state() const {
        CatchUp();
        return state_;
    }

    // Swaps in another skeleton (another family's rig), starting from its setup pose with no
    // animation playing.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // Poses the skeleton from the state now, without advancing time: after a skin or
    // animation change, so the change shows in the same frame.
    void Refresh();
    // Advances the state by deltaTime seconds and poses the skeleton.
    void Advance(float deltaTime);
    // Asks for the memory posing and drawing the skeleton read (its bones, slots and tracks)
    // ahead of them: a crowd is posed and drawn in a row.
    void Prefetch() const;
    // Marks the pose as behind the state: it is brought up to date when drawn or asked for,
    // so skeletons nobody looks at (a headless run) cost only their clocks.
    void Invalidate() { posed_ = false; }

    // The skeleton's triangles placed in the world by the object's transform, tinted by
    // color(). Appends; nothing while not visible.
    void BuildWorldMesh(std::vector<Vertex>& out) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Advances the state by the game time since it was last brought up to date.
    void CatchUp() const;

    mutable Skeleton skeleton_;
    mutable AnimationState state_;
    mutable bool posed_ = false;
    bool ticking_ = false;      // enabled: the state follows the game's clock
    mutable double clock_ = 0;  // the game time the state stands at
    // The engine's clocks, kept at hand: a crowd's poses are asked for in a row, and going
    // through the object for them cost a cache miss each.
    const FrameTime* time_ = nullptr;
};

}  // namespace engine
