/*
 * Measures the camera's view from two opposite viewport corners; fabs keeps both sizes
 * non-negative whichever way the axes run.
 */
#include "vorn/utils/Camera_Extensions.h"

#include <cmath>

namespace Vorn {

engine::Vec2 Camera_Extensions::GetWorldSize(const engine::Camera& camera) {
    const engine::Vec2 low = camera.ViewportToWorld({0, 0});
    const engine::Vec2 high = camera.ViewportToWorld({1, 1});
    return {std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
}

}  // namespace Vorn
