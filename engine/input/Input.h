#pragma once

#include <cstddef>
#include <deque>

#include "engine/core/Math.h"
#include "engine/record/Journal.h"

namespace engine {

class Engine;

// The primary pointer (mouse button or first finger) of one engine. Positions are screen pixels
// from the top-left corner, y down, as the window system gives them; the camera's screen
// conversions take the same points.
//
// The backend, a test or the bot feeds events at any time; they take effect in the next
// frame's input phase, where a system latches them. A frame takes queued events in order and
// holds at most one press and one release, a press first: a second press, a second release, or
// a press after this frame's release waits for the next frame. So no queued click is lost, and
// "down this frame" is true in exactly one frame per press. A press while the pointer is held
// and a release while it is not are ignored (only their position counts).
//
// The journal hears what each frame latched (moves in a row as their last) and keeps events
// from outside away while a replay plays.
class PointerInput {
public:
    // The engine's pointer, made on first use with its latch as the engine's next input system.
    static PointerInput& Of(Engine& engine);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    void PointerDown(Vec2 screen) { Feed(Kind::Down, screen); }
    void PointerUp(Vec2 screen) { Feed(Kind::Up, screen); }
    void PointerMove(Vec2 screen) { Feed(Kind::Move, screen); }
    // A press and a release at one point: a click in one frame.
    void Click(Vec2 screen) {
        PointerDown(screen);
        PointerUp(screen);
    }
    // Mouse wheel notches at the pointer, positive away from the player (scrolling up). They
    // add up until the next frame's input phase.
    void Wheel(float notches) {
        if (journal::Admits()) pendingWheel_ += notches;
    }
    // Events fed and not yet latched.
    size_t Pending() const { return queue_.size(); }

    bool down() const { return down_; }
    bool up() const { return up_; }
    bool held() const { return held_; }
    Vec2 position() const { return position_; }
    // The wheel notches of this frame.
    float wheel() const { return wheel_; }
    // Where the latest press went down and the latest release came up.
    Vec2 downPosition() const { return downPosition_; }
    Vec2 upPosition() const { return upPosition_; }

private:
    enum class Kind { Down, Up, Move };
    struct PointerEvent {
        Kind kind;
        Vec2 position;
    };

    PointerInput(Engine& engine) : engine_(&engine) {}
    void Feed(Kind kind, Vec2 screen) {
        if (journal::Admits()) queue_.push_back({kind, screen});
    }
    void Latch();
    static void Heard(Kind kind, Vec2 position);

    Engine* engine_;
    std::deque<PointerEvent> queue_;
    bool down_ = false;
    bool up_ = false;
    bool held_ = false;
    Vec2 position_;
    Vec2 downPosition_;
    Vec2 upPosition_;
    float pendingWheel_ = 0;
    float wheel_ = 0;
};

// The pointer of the current engine, read and fed as a static input class would be.
struct Input {
    static bool GetPointerDown();  // pressed in this frame
    static bool GetPointerUp();    // released in this frame
    static bool GetPointer();      // held at the end of this frame's events
    static Vec2 pointerPosition();

    static void PointerDown(Vec2 screen);
    static void PointerUp(Vec2 screen);
    static void PointerMove(Vec2 screen);
    static void Click(Vec2 screen);
};

}  // namespace engine
