#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera looking down at its scene object's world position (rotation is not
// used). It shows orthographicSize world units above and below its centre and as much to each
// side as the screen's aspect allows.
// Screen points are pixels from the top-left corner of the screen, y down, as the window
// system and the pointer give them; viewport points
// run from (0, 0) bottom-left to (1, 1) top-right of the camera's viewport.
class Camera : public Component {
public:
    // The part of the screen the camera draws into, in screen fractions from the bottom-left
    // (the whole screen by default); its drawing is clipped to it.
    struct ViewportRect {
        float x = 0, y = 0, width = 1, height = 1;
        bool operator==(const ViewportRect&) const = default;
    };

    Camera() = default;
    explicit Camera(float halfHeight) : orthographicSize(halfHeight) {}
    ~Camera() override;

    // The camera set by main(Camera*), while it lives; else the first enabled camera.
    static Camera* main();
    static void main(Camera* camera);

    float aspect() const;  // viewport width over height, in pixels
    Vec2 Centre() const;
    Vec2 HalfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 ScreenToViewport(Vec2 screen) const;
    Vec2 ViewportToScreen(Vec2 viewport) const;

    float orthographicSize = 5;
    ViewportRect viewport;
    Color backgroundColor = Color::Black();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
