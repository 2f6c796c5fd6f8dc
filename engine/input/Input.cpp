#include "engine/input/Input.h"

#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/record/StateHash.h"

namespace engine {
namespace {

// Engines do not know their pointer; the latch system owns it, and its destruction removes the
// entry before the engine's address can be reused.
std::unordered_map<const Engine*, PointerInput*>& Registry() {
    // Never freed, so a pointer destroyed during static teardown can still remove its entry.
    static auto* registry = new std::unordered_map<const Engine*, PointerInput*>();
    return *registry;
}

journal::Fields Point(Vec2 p) {
    return {journal::FormatNumber(p.x), journal::FormatNumber(p.y)};
}

Vec2 PointOf(const journal::Fields& f) {
    return {*journal::ParseFloat(f[0]), *journal::ParseFloat(f[1])};
}

PointerInput* CurrentPointer() {
    return Engine::HasCurrent() ? &PointerInput::Of(Engine::Current()) : nullptr;
}

// The pointer events a frame latched, as records hold them (screen pixels, as fed).
const journal::Kind kDown("down", "nn", [](const journal::Fields& f) {
    if (auto* p = CurrentPointer()) p->PointerDown(PointOf(f));
});
const journal::Kind kUp("up", "nn", [](const journal::Fields& f) {
    if (auto* p = CurrentPointer()) p->PointerUp(PointOf(f));
});
const journal::Kind kMove("move", "nn", [](const journal::Fields& f) {
    if (auto* p = CurrentPointer()) p->PointerMove(PointOf(f));
});
const journal::Kind kWheel("wheel", "n", [](const journal::Fields& f) {
    if (auto* p = CurrentPointer()) p->Wheel(*journal::ParseFloat(f[0]));
});

// Looks only: hashing makes no pointer for an engine that has none. What waits in the queue is
// left out: a replay feeds a frame's events at its start, the player (or the bot) any time
// before.
const StatePart kPointer("pointer", [](StateHasher& h) {
    if (!Engine::HasCurrent()) return;
    const auto it = Registry().find(&Engine::Current());
    if (it == Registry().end()) return;
    const PointerInput* p = it->second;
    h.Add(p->held());
    h.Add(p->position().x);
    h.Add(p->position().y);
});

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

void PointerInput::Heard(Kind kind, Vec2 position) {
    const journal::Kind& k = kind == Kind::Down ? kDown : kind == Kind::Up ? kUp : kMove;
    journal::Note(k.name(), Point(position));
}

void PointerInput::Latch() {
    down_ = false;
    up_ = false;
    wheel_ = pendingWheel_;
    pendingWheel_ = 0;
    const bool listening = journal::Listening();
    if (listening && wheel_ != 0) journal::Note(kWheel.name(), {journal::FormatNumber(wheel_)});
    // Of moves in a row only the last tells where the pointer went.
    std::optional<Vec2> move;
    while (!queue_.empty()) {
        const PointerEvent e = queue_.front();
        if (listening && e.kind != Kind::Move && move) {
            Heard(Kind::Move, *move);
            move.reset();
        }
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
        if (!listening) continue;
        if (e.kind == Kind::Move)
            move = e.position;
        else
            Heard(e.kind, e.position);
    }
    if (move) Heard(Kind::Move, *move);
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
