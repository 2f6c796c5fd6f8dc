#include "engine/core/FixedStepDriver.h"

namespace engine {

uint64_t FixedStepDriver::Run(const Limits& limits) {
    const double startGame = engine_.Time().time;
    const double startReal = engine_.Time().unscaledTime;
    uint64_t frames = 0;
    while (!engine_.QuitRequested()) {
        if (limits.frames && frames >= *limits.frames) break;
        if (limits.gameSeconds) {
            double game = engine_.Time().time - startGame;
            double real = engine_.Time().unscaledTime - startReal;
            // The clock sums the frames' deltas and lands a little under some limits (6 game
            // hours: 2e-7 s short); a hundredth of a frame covers that for days of game time.
            if (game >= *limits.gameSeconds - 0.01 * step_) break;
            if (real >= *limits.gameSeconds * 10 + 60) break;
        }
        engine_.Step(step_);
        ++frames;
    }
    return frames;
}

void FixedStepDriver::StepFrames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) engine_.Step(step_);
}

}  // namespace engine
