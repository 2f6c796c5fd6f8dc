#pragma once

#include "engine/core/Math.h"

namespace engine {

// The size of the screen (the window's drawable area) in pixels. The platform backend sets it;
// headless runs keep the default, a phone held upright.
//
// Screen points are pixels from the top-left corner, y down, as the window system reports
// them: the pointer, the interface's screen rects and the camera all use them. FlipY gives the
// same point measured from the bottom-left (for drawing APIs that want y up).
struct Screen {
    static int width() { return width_; }
    static int height() { return height_; }
    // Records hear each change; during a replay only the record's own are taken.
    static void SetSize(int width, int height);
    static Vec2 size() { return {float(width_), float(height_)}; }
    static Vec2 FlipY(Vec2 point) { return {point.x, float(height_) - point.y}; }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
};

}  // namespace engine
