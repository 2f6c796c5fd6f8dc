/*
 * Keeps the enabled cameras, picks the main one and converts points between world, viewport and
 * screen. World and screen meet in viewport space, and the y axis flips on the screen side. The
 * camera list and the chosen handle are statics shared by all cameras, so a camera takes itself
 * off the list when disabled and again when destroyed.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Handle<Camera>& Chosen() {
    static Handle<Camera> chosen;
    return chosen;
}

void Forget(Camera* camera) {
    auto& list = EnabledCameras();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

}  // namespace

Camera::~Camera() {
    Forget(this);
}

Camera* Camera::main() {
    if (Camera* c = Chosen().Get()) return c;
    return EnabledCameras().empty() ? nullptr : EnabledCameras().front();
}

void Camera::main(Camera* camera) {
    Chosen() = Handle<Camera>(camera);
}

void Camera::OnEnabled() {
    // Removing first keeps a camera that is enabled twice in the list once, at its newest place.
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisabled() {
    Forget(this);
}

float Camera::aspect() const {
    const float w = float(Screen::width()) * viewport.width,
                h = float(Screen::height()) * viewport.height;
    // A screen or viewport without area gives 1 instead of a division by zero.
    return h > 0 && w > 0 ? w / h : 1.0f;
}

Vec2 Camera::Centre() const {
    return Object().Position();
}

Vec2 Camera::WorldToViewport(Vec2 world) const {
    Vec2 half = HalfExtents();
    Vec2 d = world - Centre();
    return {0.5f + d.x / (2 * half.x), 0.5f + d.y / (2 * half.y)};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const {
    Vec2 half = HalfExtents();
    return Centre() + Vec2{(viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y};
}

Vec2 Camera::ScreenToViewport(Vec2 screen) const {
    const float w = viewport.width > 0 ? viewport.width : 1,
                h = viewport.height > 0 ? viewport.height : 1;
    // On an 800 x 600 screen with the whole-screen viewport, pixel (200, 150) gives (0.25, 0.75).
    return {(screen.x / float(Screen::width()) - viewport.x) / w,
            (1.0f - screen.y / float(Screen::height()) - viewport.y) / h};
}

Vec2 Camera::ViewportToScreen(Vec2 point) const {
    return {(viewport.x + point.x * viewport.width) * float(Screen::width()),
            (1.0f - (viewport.y + point.y * viewport.height)) * float(Screen::height())};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    return ViewportToScreen(WorldToViewport(world));
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    return ViewportToWorld(ScreenToViewport(screen));
}

}  // namespace engine
