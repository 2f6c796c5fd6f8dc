/*
 * Feeds 6000 jittered frame times to RealTimeSteps and checks that the steps are whole
 * six-hundredths, seldom change and add up to real time.
 */
#include "engine/core/RealTimeSteps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RealTimeStepsTest, StepsInSixHundredthsKeepToRealTimeAndRarelyChange) {
    engine::RealTimeSteps steps;
    double real = 0, game = 0, last = -1;
    int changes = 0;
    // A window's frames: 1/60 s with a jitter of half a millisecond.
    for (int i = 0; i < 6000; ++i) {
        const double frame = 1.0 / 60 + 0.0005 * std::sin(i * 1.7);
        const double step = steps.Next(frame);
        EXPECT_EQ(std::round(step * 600) / 600, step);
        if (step != last) ++changes;
        last = step;
        real += frame;
        game += step;
        // Half a six-hundredth is the furthest the summed steps may drift from real time.
        ASSERT_LT(std::abs(game - real), 1.0 / 1200 + 1e-9) << "frame " << i;
    }
    EXPECT_LT(changes, 6000 / 10);
    EXPECT_EQ(engine::RealTimeSteps().Next(1.0 / 60), 1.0 / 60);
}

}  // namespace
