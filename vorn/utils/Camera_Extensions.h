#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace Vorn {

struct Camera_Extensions {
    // The width and height of the world the camera shows, in world units: the distance between
    // the world points of the viewport's opposite corners.
    static engine::Vec2 GetWorldSize(const engine::Camera& camera);
};

}  // namespace Vorn
