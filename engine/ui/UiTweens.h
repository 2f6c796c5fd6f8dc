#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class RectTransform;

// Tweens of interface values on the object's engine; the component is the target, so a tween
// ends quietly when its rect or graphic is destroyed. Scale tweens are TweenScale on the
// object (a rect's scale is its object's).
// Property names: "AnchoredPosition", "Color".
Tween TweenAnchoredPosition(RectTransform& rect, Vec2 to, float duration);
// Throws InvalidOperationError unless the speed is positive.
Tween TweenAnchoredPositionAtSpeed(RectTransform& rect, Vec2 to, float unitsPerSecond);
Tween TweenGraphicColor(Graphic& graphic, Color to, float duration);

}  // namespace engine
