/*
 * Builds tweens from a getter and a setter on a component, passes that component as the target and
 * tags the result with a property name. The speed form goes through the timed one, so both share
 * the same accessors.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween TweenAnchoredPosition(RectTransform& rect, Vec2 to, float duration) {
    // The lambdas run after this call has returned, so they hold their own copy of the pointer.
    RectTransform* r = &rect;
    return Tweens::Of(r->GetEngine())
        .ToVec2([r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->anchoredPosition(p); }, to,
                duration, r)
        .SetProperty("AnchoredPosition");
}

// The negated comparison also refuses NaN.
Tween TweenAnchoredPositionAtSpeed(RectTransform& rect, Vec2 to, float unitsPerSecond) {
    // Checked before the tween exists, so a refused speed leaves nothing running.
    if (!(unitsPerSecond > 0)) throw InvalidOperationError("A tween's speed must be positive");
    return TweenAnchoredPosition(rect, to, 0).AtSpeed(unitsPerSecond);
}

Tween TweenGraphicColor(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return Tweens::Of(g->GetEngine())
        .ToColor([g] { return g->color(); }, [g](Color c) { g->color(c); }, to, duration, g)
        .SetProperty("Color");
}

}  // namespace engine
