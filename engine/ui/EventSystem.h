#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;
class Graphic;
class ScrollRect;
class Selectable;

// Routes the pointer to the interface, once a frame in the input phase right after the pointer
// latch. A press goes to the top-most raycast target under it (over drawn canvases, higher
// sorting order first, then what is drawn later: later siblings and children above their
// parents), and from there to the first enabled Selectable up its parent chain; a release over
// the same control clicks it. Whatever the top-most target is, the press is the interface's: a
// covering image swallows it. A press that moves farther than dragThreshold pixels inside a
// ScrollRect becomes a drag of that ScrollRect and clicks nothing; the wheel scrolls the
// ScrollRect under the pointer.
class EventSystem {
public:
    // The engine's event system, made on first use (canvases and controls make it when they are
    // created).
    static EventSystem& Of(Engine& engine);
    static EventSystem& current();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Whether the present press (from its down frame through its up frame) began on a raycast
    // target, so world controls such as a dragged camera leave it alone.
    bool IsPointerOverUI() const { return overUI_; }
    // The top-most raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screen) const;
    // The control the present press holds, if any.
    Selectable* pressed() const { return pressed_.Get(); }
    bool dragging() const { return dragging_; }

    float dragThreshold = 10;

private:
    explicit EventSystem(Engine& engine) : engine_(&engine) {}
    void Update();
    void Release(Vec2 screen);

    Engine* engine_;
    bool overUI_ = false;
    Handle<Selectable> pressed_;
    Handle<ScrollRect> dragTarget_;
    bool dragging_ = false;
    Vec2 lastDrag_;
};

}  // namespace engine
