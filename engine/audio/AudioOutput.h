#pragma once

namespace engine {

// Process-wide state of sound output that every audio backend obeys.
struct AudioOutput {
    // Pauses (or resumes) every playing source at once.
    static void GlobalPause(bool paused);
    static bool GlobalPaused() { return paused_; }

private:
    static inline bool paused_ = false;
};

}  // namespace engine
