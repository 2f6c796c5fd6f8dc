// The physics library's step profile is never read, and its timer asks the system clock many
// times a step: the engine's own timer takes its calls and reads nothing. (The web build
// compiles the library with the program and keeps its own timer.)
#if !defined(__EMSCRIPTEN__)
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "LibraryCrowd.h"

TEST(LibraryTimerTest, StepsOfACrowdTimeNothing) {
    b2World world(b2Vec2(0, 0));
    testing_support::AddLibraryCrowd(
        world, 400, 20, 1.5f, 1, [](int i) { return b2Vec2(float(i % 7) - 3, float(i % 5) - 2); });
    for (int step = 0; step < 30; ++step) world.Step(1.0f / 60, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0.0f);
    EXPECT_EQ(world.GetProfile().solve, 0.0f);
    b2Timer timer;
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}
#endif
