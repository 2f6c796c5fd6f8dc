#include "engine/ui/ScrollRect.h"

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A rect's corners in the local space of another rect (its parent, typically).
std::optional<Rect> RectIn(const RectTransform& rect, const RectTransform& space) {
    Rect r = rect.rect();
    auto a = space.CanvasToLocal(rect.LocalToCanvas(r.min()));
    auto b = space.CanvasToLocal(rect.LocalToCanvas(r.max()));
    if (!a || !b) return std::nullopt;
    return Rect::MinMax(*a, *b);
}

// How far to move content along one axis so it stays over the viewport.
float Correction(float cMin, float cMax, float vMin, float vMax, bool keepToMax) {
    if (cMax - cMin <= vMax - vMin) return keepToMax ? vMax - cMax : vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0;
}

// The content's and the viewport's rects, both in the content's parent space.
struct Placement {
    RectTransform& content;
    Rect contentRect, viewportRect;
};
std::optional<Placement> Place(RectTransform* content, const SceneObject& viewportObject) {
    RectTransform* space = content ? content->ParentRect() : nullptr;
    const RectTransform* viewport = viewportObject.GetComponent<RectTransform>();
    if (!space || !viewport) return std::nullopt;
    auto cr = RectIn(*content, *space);
    auto vr = RectIn(*viewport, *space);
    if (!cr || !vr) return std::nullopt;
    return Placement{*content, *cr, *vr};
}

}  // namespace

void ScrollRect::Drag(Vec2 fromScreen, Vec2 toScreen) {
    RectTransform* c = content_.Get();
    RectTransform* space = c ? c->ParentRect() : nullptr;
    if (!space) return;
    auto a = space->ScreenToLocal(fromScreen);
    auto b = space->ScreenToLocal(toScreen);
    if (!a || !b) return;
    Vec2 d = *b - *a;
    c->anchoredPosition(c->anchoredPosition() + Vec2{horizontal ? d.x : 0, vertical ? d.y : 0});
    Clamp();
}

void ScrollRect::Scroll(float notches) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const float d = notches * wheelStep;
    // Towards the start is down for the top of a vertical list, right for a horizontal one's left.
    c->anchoredPosition(c->anchoredPosition() +
                        Vec2{vertical ? 0 : (horizontal ? d : 0), vertical ? -d : 0});
    Clamp();
}

void ScrollRect::ScrollToStart() {
    auto p = Place(content_.Get(), Object());
    if (!p) return;
    const Rect &cr = p->contentRect, &vr = p->viewportRect;
    p->content.anchoredPosition(
        p->content.anchoredPosition() +
        Vec2{horizontal ? vr.x - cr.x : 0, vertical ? vr.max().y - cr.max().y : 0});
    Clamp();
}

void ScrollRect::Clamp() {
    auto p = Place(content_.Get(), Object());
    if (!p) return;
    const Rect &cr = p->contentRect, &vr = p->viewportRect;
    Vec2 offset;
    if (horizontal) offset.x = Correction(cr.x, cr.max().x, vr.x, vr.max().x, false);
    if (vertical) offset.y = Correction(cr.y, cr.max().y, vr.y, vr.max().y, true);
    p->content.anchoredPosition(p->content.anchoredPosition() + offset);
}

}  // namespace engine
