/*
 * Turns pointer events fed at any time into a state that holds for a whole frame. The first use of
 * an engine's pointer creates it and adds its latch as an input system; a registry finds it again
 * by engine address. Latch drains the queue once per input phase, and the static Input calls
 * forward to the current engine's pointer.
 */
#include "engine/input/Input.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Engines do not know their pointer; the latch system owns it, and its destruction removes the
// entry before the engine's address can be reused.
std::unordered_map<const Engine*, PointerInput*>& Registry() {
    // Never freed, so a pointer destroyed during static teardown can still remove its entry.
    static auto* registry = new std::unordered_map<const Engine*, PointerInput*>();
    return *registry;
}

}  // namespace

PointerInput& PointerInput::Of(Engine& engine) {
    auto& registry = Registry();
    if (auto it = registry.find(&engine); it != registry.end()) return *it->second;
    std::shared_ptr<PointerInput> input(new PointerInput(engine));
    registry[&engine] = input.get();
    // The lambda's shared pointer is the lasting owner; the registry holds a plain one.
    engine.AddSystem(FramePhase::Input, [input](const FrameTime&) { input->Latch(); });
    return *input;
}

PointerInput::~PointerInput() {
    auto& registry = Registry();
    if (auto it = registry.find(engine_); it != registry.end() && it->second == this)
        registry.erase(it);
}

void PointerInput::Latch() {
    down_ = false;
    up_ = false;
    wheel_ = pendingWheel_;
    pendingWheel_ = 0;
    // Down, Up, Down, Up queued together take two frames: the second Down finds down_ set and
    // breaks before the pop, so it stays first in the queue for the next frame.
    while (!queue_.empty()) {
        const PointerEvent e = queue_.front();
        if (e.kind == Kind::Down && !held_) {
            if (down_ || up_) break;  // this frame already has its press
            down_ = true;
            held_ = true;
            downPosition_ = e.position;
        } else if (e.kind == Kind::Up && held_) {
            if (up_) break;
            up_ = true;
            held_ = false;
            upPosition_ = e.position;
        }
        position_ = e.position;
        queue_.pop_front();
    }
}

bool Input::GetPointerDown() {
    return PointerInput::Of(Engine::Current()).down();
}
bool Input::GetPointerUp() {
    return PointerInput::Of(Engine::Current()).up();
}
bool Input::GetPointer() {
    return PointerInput::Of(Engine::Current()).held();
}
Vec2 Input::pointerPosition() {
    return PointerInput::Of(Engine::Current()).position();
}
void Input::PointerDown(Vec2 screen) {
    PointerInput::Of(Engine::Current()).PointerDown(screen);
}
void Input::PointerUp(Vec2 screen) {
    PointerInput::Of(Engine::Current()).PointerUp(screen);
}
void Input::PointerMove(Vec2 screen) {
    PointerInput::Of(Engine::Current()).PointerMove(screen);
}
void Input::Click(Vec2 screen) {
    PointerInput::Of(Engine::Current()).Click(screen);
}

}  // namespace engine
