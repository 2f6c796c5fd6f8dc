#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Frame lengths from real time, in steps of 1/600 s with the rounding carried into the next
// frame: the game keeps to real time, and a record of a window's game holds a new length only
// when the frame rate wavers by more than the grain.
class RealTimeSteps {
public:
    static constexpr double kPerSecond = 600;

    double Next(double realSeconds) {
        const double total = realSeconds + carry_;
        const double steps = std::max(0.0, std::round(total * kPerSecond));
        carry_ = total - steps / kPerSecond;
        return steps / kPerSecond;
    }

private:
    double carry_ = 0;
};

}  // namespace engine
