#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

// Runs frames of a fixed length as fast as the CPU allows: the headless game, tests and
// benchmarks. The simulated real time advances by the step each frame.
class FixedStepDriver {
public:
    explicit FixedStepDriver(Engine& engine, double step = 1.0 / 60.0)
        : engine_(engine), step_(step) {}

    struct Limits {
        std::optional<uint64_t> frames;     // stop after this many frames
        std::optional<double> gameSeconds;  // stop once this much game time has passed
    };

    // Runs until a limit is reached or the engine is asked to quit; returns the frames run.
    // A run limited by game time also ends after ten times as much real time (plus a minute),
    // so a game paused for good cannot hold it forever.
    uint64_t Run(const Limits& limits);
    void StepFrames(uint64_t count);
    double StepSeconds() const { return step_; }

private:
    Engine& engine_;
    double step_;
};

}  // namespace engine
