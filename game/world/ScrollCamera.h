#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

// Lets the player drag the view along the stages; x stays within limits, y at 0 (both in the
// camera's own frame: a parent rig may frame the field). When the player leaves the view
// alone it follows the front of the fight, and a few seconds after a drag it goes back to it.
class ScrollCamera : public engine::Component {
public:
    engine::Camera* cameraToMove = nullptr;
    float scrollSpeed = 10;
    engine::Vec2 horizontalLimits{-10, 10};
    engine::Vec2 dragOrigin;
    bool isDragging = false;

    // Where the fight is, in world x; nothing when there is nothing to follow.
    std::function<std::optional<float>()> front;
    // Game seconds after the player's last drag before the view goes back to the front.
    float giveBackDelay = 3;
    // How quickly the view closes on the front: the share of the distance left after one
    // second is e^-followRate.
    float followRate = 2.5f;
    // A front further away than this (a new world, a restart) is jumped to, not panned to.
    float snapDistance = 12;

    engine::Vec2 ClampPosition(engine::Vec2 targetPosition) const;
    // Whether the view follows the front now (no drag held, none in the last giveBackDelay).
    bool Following() const { return !isDragging && sinceDrag_ >= giveBackDelay; }
    // Puts the view on the front at once (the first frame, a new world).
    void SnapToFront();

protected:
    void OnFrame() override;

private:
    void HandleInput();
    void Follow(float deltaTime);
    void MoveTo(float x);

    float sinceDrag_ = 1e9f;  // no drag yet
    bool snapped_ = false;
};

}  // namespace game
