/*
 * Works out where an interface rect lies by walking its chain of parent rects. Sizes derive from
 * the root, which takes its own from the screen and canvas scale; points climb from local space
 * through each parent to canvas space, then flip into screen pixels. Parent and canvas lookups and
 * sizes are memoised against version counters, while positions are worked out afresh at each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

Vec2 RectTransform::localScale() const {
    return Object().LocalScale();
}

void RectTransform::localScale(Vec2 s) {
    Object().LocalScale(s);
}

// The inverse of ComputeSize: with a parent 800 wide and anchors at 0.25 and 0.75, asking for 500
// stores 500 - 400 = 100. A root stores the size but its Size() ignores it.
void RectTransform::SetSize(Vec2 size) {
    Vec2 parent = ParentRect() ? ParentRect()->Size() : Vec2{};
    SetSizing(sizeDelta_, size - Mul(parent, anchorMax_ - anchorMin_));
}

const RectTransform::Found& RectTransform::Lookups() const {
    const uint64_t version = SceneObject::StructureVersion();
    if (found_.version != version) {
        SceneObject* parent = Object().Parent();
        // Also clears rootCanvasKnown, so RootCanvas climbs again only when next asked.
        found_ = {version, parent ? parent->GetComponent<RectTransform>() : nullptr, nullptr,
                  false};
    }
    return found_;
}

RectTransform* RectTransform::ParentRect() const {
    return Lookups().parentRect;
}

Canvas* RectTransform::RootCanvas() const {
    // Refreshes found_ first; otherwise a canvas found under an older structure could still count
    // as known.
    Lookups();
    if (!found_.rootCanvasKnown) {
        const RectTransform* r = this;
        while (RectTransform* p = r->ParentRect()) r = p;
        // Only the topmost rect's Canvas counts; one on a nested rect is passed over.
        found_.rootCanvas = r->Object().GetComponent<Canvas>();
        found_.rootCanvasKnown = true;
    }
    return found_.rootCanvas;
}

float RectTransform::ScaleFactor() const {
    Canvas* canvas = RootCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

Vec2 RectTransform::RootSize() const {
    return Screen::size() / ScaleFactor();
}

Vec2 RectTransform::Size() const {
    const uint64_t structure = SceneObject::StructureVersion();
    SizeMemo& m = sizeMemo_;
    // The root's size follows the screen and the canvas settings; both are checked by value
    // and version, not worked out, so a size that did not change costs a few comparisons.
    if (m.sizingVersion == sizingVersion_ && m.structureVersion == structure &&
        m.canvasVersion == Canvas::SettingsVersion() && m.screenW == Screen::width() &&
        m.screenH == Screen::height())
        return m.size;
    m = {sizingVersion_,  structure,        Canvas::SettingsVersion(),
         Screen::width(), Screen::height(), ComputeSize()};
    return m.size;
}

Vec2 RectTransform::ComputeSize() const {
    if (RectTransform* p = ParentRect())
        return Mul(p->Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return RootSize();
}

Rect RectTransform::rect() const {
    Vec2 size = Size();
    // The pivot is the local origin, so a 100 by 100 rect with pivot 0.5 starts at -50, -50.
    Vec2 min = -Mul(pivot_, size);
    return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = ParentRect();
    if (!p) return Mul(pivot_, Size());  // a root's rect covers the screen
    Rect parent = p->rect();
    // Anchors 0 and 1 with pivot 0.5 give 0.5, the parent's middle.
    Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Mul(parent.size(), anchor);
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
    // Scaling comes before the offset, so a rect grows about its pivot.
    Vec2 inParent = Mul(local, localScale()) + PositionInParent();
    RectTransform* p = ParentRect();
    return p ? p->LocalToCanvas(inParent) : inParent;
}

std::optional<Vec2> RectTransform::CanvasToLocal(Vec2 canvas) const {
    std::optional<Vec2> inParent = canvas;
    // Undoes the outermost transform first, the reverse of LocalToCanvas; a failure in a parent
    // carries down.
    if (RectTransform* p = ParentRect()) inParent = p->CanvasToLocal(canvas);
    Vec2 s = localScale();
    if (!inParent || s.x == 0 || s.y == 0) return std::nullopt;
    Vec2 d = *inParent - PositionInParent();
    return Vec2{d.x / s.x, d.y / s.y};
}

Vec2 RectTransform::CanvasToScreen(Vec2 canvas) const {
    float s = ScaleFactor();
    // At scale 2 on a screen 1080 high, canvas y 100 becomes 1080 - 200 = 880.
    return {canvas.x * s, float(Screen::height()) - canvas.y * s};
}

Vec2 RectTransform::ScreenToCanvas(Vec2 screen) const {
    float s = ScaleFactor();
    return {screen.x / s, (float(Screen::height()) - screen.y) / s};
}

Rect RectTransform::WorldRect() const {
    Rect r = rect();
    // Two corners are enough without rotation; MinMax reorders them when a negative scale swaps
    // them.
    return Rect::MinMax(LocalToCanvas(r.min()), LocalToCanvas(r.max()));
}

Rect RectTransform::ScreenRect() const {
    Rect r = WorldRect();
    return Rect::MinMax(CanvasToScreen(r.min()), CanvasToScreen(r.max()));
}

Vec2 ScreenCenterOf(const RectTransform& rect) {
    return rect.ScreenRect().center();
}

}  // namespace engine
