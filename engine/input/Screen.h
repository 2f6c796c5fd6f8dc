#pragma once

namespace engine {

// The size of the screen (the window's drawable area) in pixels. The platform backend sets it;
// headless runs keep the default, a phone held upright.
struct Screen {
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
};

}  // namespace engine
