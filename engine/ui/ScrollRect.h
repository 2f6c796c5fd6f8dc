#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A viewport (its own rect) over a larger content rect that a drag moves, on the enabled axes.
// The content stays inside the viewport: when it is larger its edges never come inside the
// viewport's, and when it is smaller it keeps to the viewport's top (and left). Give the
// viewport a RectMask2D so that what scrolls out can't be pressed.
class ScrollRect : public Component {
public:
    RectTransform* content() const { return content_.Get(); }
    void content(RectTransform* rect) { content_ = rect; }

    // Moves the content as the pointer went from one screen point to the other.
    void Drag(Vec2 fromScreen, Vec2 toScreen);
    // Moves the content by wheel notches, positive towards its start (its top, or left when
    // only horizontal): wheelStep content units a notch.
    void Scroll(float notches);
    // Shows the content from its start: its top (and left) edge on the viewport's.
    void ScrollToStart();
    // Brings the content back inside the viewport.
    void Clamp();

    bool horizontal = false;
    bool vertical = true;
    float wheelStep = 60;

private:
    Handle<RectTransform> content_;
};

}  // namespace engine
