#pragma once

#include "engine/core/Component.h"

namespace game {

// Scales a window's rect so it fits inside its parent's rect with a margin at any screen shape,
// growing it (up to maxScale) where there is room, so a wide screen shows it as large as a tall
// one does. Scale animations belong on a child: this one sets the object's scale every frame.
class WindowFit : public engine::Component {
public:
    float margin = 0.94f;   // of the parent's width and height the window may take
    float maxScale = 1.6f;  // at most this many times its own size
    float minScale = 0.3f;

    // The scale for a window of `size` in a parent of `room`.
    float ScaleFor(float sizeX, float sizeY, float roomX, float roomY) const;
    void Fit();

protected:
    void OnEnabled() override { Fit(); }
    void OnFrame() override { Fit(); }
};

}  // namespace game
