/*
 * Moves and resizes the listed rects when the screen's orientation flips: enabling applies the
 * layout unconditionally, while each frame compares with `applied_` and acts only on a change.
 */
#include "game/ui/OrientationLayout.h"

#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FitText.h"

namespace game {

void OrientationLayout::Apply(bool landscape) {
    applied_ = landscape ? 1 : 0;
    for (const Entry& e : entries) {
        if (!e.rect) continue;
        const float y = landscape ? e.wideY : e.uprightY;
        const float h = landscape ? e.wideHeight : e.uprightHeight;
        const engine::Vec2 size = e.rect->sizeDelta();
        e.rect->sizeDelta({size.x, h});
        if (!e.heightOnly) e.rect->anchoredPosition({e.rect->anchoredPosition().x, y});
        // Lines refits the label against its rect's width, which the height change above leaves as
        // it was.
        if (e.fit) e.fit->Lines(landscape ? e.wideLines : e.uprightLines);
    }
}

void OrientationLayout::OnEnabled() {
    Apply(IsLandscape(engine::Screen::size()));
}

void OrientationLayout::OnFrame() {
    const bool landscape = IsLandscape(engine::Screen::size());
    if (applied_ != (landscape ? 1 : 0)) Apply(landscape);
}

}  // namespace game
