#include "game/world/ScrollCamera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace game {

engine::Vec2 ScrollCamera::ClampPosition(engine::Vec2 targetPosition) const {
    return {std::clamp(targetPosition.x, horizontalLimits.x, horizontalLimits.y), 0};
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
    engine::SceneObject& o = cameraToMove->Object();
    o.Position(ClampPosition({o.Position().x + d.x * scrollSpeed, o.Position().y}));
    dragOrigin = pointer.position();
}

}  // namespace game
