/*
 * Scales a window evenly on both axes, each frame, by the tighter of its parent's two dimensions.
 */
#include "game/ui/WindowFit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

float WindowFit::ScaleFor(float sizeX, float sizeY, float roomX, float roomY) const {
    if (!(sizeX > 0) || !(sizeY > 0) || !(roomX > 0) || !(roomY > 0)) return 1;
    // A 1000 by 500 window in a 1000 by 1000 parent gets min(0.94, 1.88), so 0.94 at the default
    // margin.
    const float fit = std::min(roomX * margin / sizeX, roomY * margin / sizeY);
    return std::clamp(fit, minScale, maxScale);
}

void WindowFit::Fit() {
    auto& rect = engine::RectTransform::Of(Object());
    auto* parent = rect.ParentRect();
    if (!parent) return;
    const engine::Vec2 size = rect.Size(), room = parent->Size();
    const float s = ScaleFor(size.x, size.y, room.x, room.y);
    Object().LocalScale({s, s});
}

}  // namespace game
