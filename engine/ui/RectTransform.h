#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class SceneObject;

// The rectangle of an interface object, placed in its parent's rectangle.
//
// Spaces, all in canvas units (reference pixels once the canvas scales), y up:
//   local    relative to this rect's pivot, before its scale;
//   canvas   relative to the root rect's lower-left corner; the root rect fills the screen;
//   screen   pixels from the screen's top-left corner, y down (as the pointer reports them).
// The size is the parent's size times (anchorMax - anchorMin) plus sizeDelta. The pivot sits at
// anchoredPosition from the anchor reference: the point between the anchors chosen by the pivot.
// The scale is the scene object's LocalScale, so scale tweens of the object work; the object's
// LocalPosition and rotation are not used by the interface.
// A rect whose parent object has no RectTransform is a root: it fills the screen, divided by
// the scale factor of its Canvas (1 without one).
class RectTransform : public Component {
public:
    // The object's RectTransform, added if it has none.
    static RectTransform& Of(SceneObject& object);

    Vec2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vec2 v) { SetSizing(anchorMin_, v); }
    Vec2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vec2 v) { SetSizing(anchorMax_, v); }
    Vec2 pivot() const { return pivot_; }
    void pivot(Vec2 v) { pivot_ = v; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void anchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vec2 v) { SetSizing(sizeDelta_, v); }
    Vec2 localScale() const;
    void localScale(Vec2 s);
    // Both anchors at once; a point when equal.
    void SetAnchors(Vec2 min, Vec2 max) {
        SetSizing(anchorMin_, min);
        SetSizing(anchorMax_, max);
    }
    // Sets sizeDelta so the rect gets this size with the present anchors.
    void SetSize(Vec2 size);

    // The parent object's RectTransform, or null for a root.
    RectTransform* ParentRect() const;
    // The canvas whose units this rect is measured in: the root rect's Canvas, or null.
    Canvas* RootCanvas() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;

    // The rect in local space.
    Rect rect() const;
    Vec2 Size() const;
    // The anchor reference and the pivot, in the parent's local space (canvas space for a root).
    Vec2 AnchorReference() const;
    Vec2 PositionInParent() const { return AnchorReference() + anchoredPosition_; }

    Vec2 LocalToCanvas(Vec2 local) const;
    // None where a scale of zero on the way makes the point ambiguous.
    std::optional<Vec2> CanvasToLocal(Vec2 canvas) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 LocalToScreen(Vec2 local) const { return CanvasToScreen(LocalToCanvas(local)); }
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const {
        return CanvasToLocal(ScreenToCanvas(screen));
    }

    // The rect in canvas space and in screen pixels (its top-left corner is the min there).
    Rect WorldRect() const;
    Rect ScreenRect() const;

private:
    // What ParentRect and RootCanvas found, kept while the scene's structure stays the same:
    // a rect asks for them at every size and position it works out.
    struct Found {
        uint64_t version = 0;
        RectTransform* parentRect = nullptr;
        Canvas* rootCanvas = nullptr;
        bool rootCanvasKnown = false;
    };
    const Found& Lookups() const;
    mutable Found found_;

    // A size depends on the anchors and size deltas up to the root and on the root's size; it
    // is worked out again only when one of them changed. Labels and layouts ask every frame.
    static inline uint64_t sizingVersion_ = 1;
    static void SetSizing(Vec2& field, Vec2 v) {
        // By bits, so a zero changing sign still counts.
        if (std::memcmp(&field, &v, sizeof v) != 0) ++sizingVersion_;
        field = v;
    }
    struct SizeMemo {
        uint64_t sizingVersion = 0;
        uint64_t structureVersion = 0;
        uint64_t canvasVersion = 0;
        int screenW = -1, screenH = -1;
        Vec2 size;
    };
    Vec2 RootSize() const;
    Vec2 ComputeSize() const;
    mutable SizeMemo sizeMemo_;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

// The centre of a rect on the screen: where a bot or a test presses it.
Vec2 ScreenCenterOf(const RectTransform& rect);

}  // namespace engine
