#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

// Lets the player drag the view along the stages; x stays within limits, y at 0.
class ScrollCamera : public engine::Component {
public:
    engine::Camera* cameraToMove = nullptr;
    float scrollSpeed = 10;
    engine::Vec2 horizontalLimits{-10, 10};
    engine::Vec2 dragOrigin;
    bool isDragging = false;

    engine::Vec2 ClampPosition(engine::Vec2 targetPosition) const;

protected:
    void OnFrame() override { HandleInput(); }

private:
    void HandleInput();
};

}  // namespace game
