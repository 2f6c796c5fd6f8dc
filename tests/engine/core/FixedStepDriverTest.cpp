#include <gtest/gtest.h>

#include "engine/core/FixedStepDriver.h"

// A run of game seconds takes as many frames as the seconds hold, whatever the rounding of the
// game clock summed frame by frame (it lands a little under some whole numbers of hours: 6
// game hours once took a frame more), and a part of a frame left over still gets its frame.
TEST(FixedStepDriverTest, ARunOfGameSecondsTakesTheFramesTheyHold) {
    struct Case {
        double seconds;
        float timeScale;
        uint64_t frames;
    };
    for (const Case& c : {Case{21600, 1, 1296000}, Case{36000, 1, 2160000}, Case{1, 1, 60},
                          Case{0.02, 1, 2}, Case{10, 0.5f, 1200}}) {
        SCOPED_TRACE(c.seconds);
        engine::Engine engine;
        engine.RegisterScene(0, {"Test", [](engine::Engine&) {}});
        engine.LoadSceneNow(0);
        engine.TimeScale(c.timeScale);
        engine::FixedStepDriver driver(engine);
        EXPECT_EQ(driver.Run({std::nullopt, c.seconds}), c.frames);
    }
}
