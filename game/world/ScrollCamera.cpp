/*
 * Moves the camera sideways by the player's drag or towards the front of the fight. Input is
 * handled before following each frame, so a drag begun in this frame already holds the follow
 * back. Both ways of moving go through MoveTo, which applies the limits.
 */
#include "game/world/ScrollCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace game {

engine::Vec2 ScrollCamera::ClampPosition(engine::Vec2 targetPosition) const {
    // std::clamp needs its upper bound no lower than its lower one; with reversed limits x is
    // pinned to the lower.
    return {std::clamp(targetPosition.x, horizontalLimits.x,
                       std::max(horizontalLimits.x, horizontalLimits.y)),
            0};
}

void ScrollCamera::OnFrame() {
    HandleInput();
    Follow(float(GetEngine().Time().deltaTime));
}

void ScrollCamera::MoveTo(float x) {
    engine::SceneObject& o = cameraToMove->Object();
    o.LocalPosition(ClampPosition({x, o.LocalPosition().y}));
}

void ScrollCamera::HandleInput() {
    if (!cameraToMove) return;
    auto& pointer = engine::PointerInput::Of(GetEngine());
    // A press on the interface belongs to the interface, not to the view.
    const bool onInterface = engine::EventSystem::Of(GetEngine()).IsPointerOverUI();
    if (pointer.down() && !onInterface) {
        dragOrigin = pointer.position();
        isDragging = true;
    }
    if (pointer.up()) {
        isDragging = false;
        return;
    }
    if (!isDragging) return;
    const engine::Vec2 d = cameraToMove->ScreenToViewport(dragOrigin) -
                           cameraToMove->ScreenToViewport(pointer.position());
    // Only a drag that moves the view takes it from the front; a tap leaves it following.
    if (d.x != 0) sinceDrag_ = 0;
    MoveTo(cameraToMove->Object().LocalPosition().x + d.x * scrollSpeed);
    // Moved up each frame, so the next difference covers only the new movement.
    dragOrigin = pointer.position();
}

void ScrollCamera::SnapToFront() {
    if (!cameraToMove || !front) return;
    if (const auto x = front()) {
        MoveTo(*x);
        snapped_ = true;
    }
}

void ScrollCamera::Follow(float deltaTime) {
    if (!cameraToMove || !front) return;
    if (isDragging) return;
    sinceDrag_ += deltaTime;
    if (!Following()) return;
    // Stays unset until front gives a position, so the first one known is jumped to.
    if (!snapped_) {
        SnapToFront();
        return;
    }
    const auto target = front();
    if (!target) return;
    const float x = cameraToMove->Object().LocalPosition().x;
    if (std::abs(*target - x) > snapDistance) {
        MoveTo(*target);
        return;
    }
    // Exponential easing closes the same share per second at any frame rate: at rate 2.5, a 1/60
    // second frame covers about 4% of the gap.
    MoveTo(x + (*target - x) * (1 - std::exp(-followRate * deltaTime)));
}

}  // namespace game
