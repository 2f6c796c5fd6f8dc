/*
 * Checks coroutines that a component starts and the engine resumes once per frame at most. A
 * routine runs to its first co_await inside StartRoutine, then waits for a frame, a span of time
 * or a condition. It ends by returning, by throwing, by being stopped, or when its host's object
 * is destroyed or deactivated. Counters held by the tests show how often a body ran, and
 * RoutineCount shows whether the engine has let go of it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

using engine::Handle;
using engine::NextFrame;
using engine::Routine;
using engine::SceneObject;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;
using testing_support::EngineFixture;

namespace {

struct Host : engine::Component {};

// The count is one for the start plus one per resumption. The coroutine keeps a reference, so n
// has to outlive the routine.
Routine CountFrames(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

Routine AfterGameSeconds(double s, bool& done) {
    co_await WaitSeconds(s);
    done = true;
}

Routine AfterRealSeconds(double s, bool& done) {
    co_await WaitRealSeconds(s);
    done = true;
}

}  // namespace

class RoutineTest : public EngineFixture {
protected:
    // Initialised after the fixture base, so Make already has an engine to work with.
    Host& host = Make("host").AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToFirstSuspensionAtOnceThenOncePerFrame) {
    int n = 0;
    host.StartRoutine(CountFrames(n));
    EXPECT_EQ(n, 1);
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, StartedDuringAFrameDoesNotResumeInThatFrame) {
    int n = 0;
    struct Starter : engine::Component {
        int* n;
        bool once = false;
        void OnFrame() override {
            if (!once) StartRoutine(CountFrames(*n));
            once = true;
        }
    };
    auto& s = Make("starter").AddComponent<Starter>();
    s.n = &n;
    Frames(1);
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleRealSecondsDoNot) {
    bool game = false, real = false;
    host.StartRoutine(AfterGameSeconds(0.5, game));
    host.StartRoutine(AfterRealSeconds(0.5, real));
    // With a scale of zero the game timer gains nothing in 30 frames, so it still needs its full
    // 0.5 s later: 29/60 is short of that, 30/60 reaches it.
    engine.TimeScale(0);
    Frames(30);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real) << "30 frames of 1/60 s are exactly half a second";
    engine.TimeScale(1);
    Frames(29);
    EXPECT_FALSE(game);
    Frames(1);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitUntilResumesWhenConditionHolds) {
    bool flag = false, done = false;
    // The flags are parameters, not captures: the closure dies at the end of this statement while
    // the coroutine lives on, and parameters are kept in the coroutine's own frame.
    host.StartRoutine([](bool& f, bool& d) -> Routine {
        co_await WaitUntil([&f] { return f; });
        d = true;
    }(flag, done));
    Frames(3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopByHandleAndByHostDestruction) {
    int a = 0, b = 0;
    auto ha = host.StartRoutine(CountFrames(a));
    host.StartRoutine(CountFrames(b));
    host.StopRoutine(ha);
    Frames(2);
    // The stopped routine keeps the 1 from its start; the other has 1 + 2 frames = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host.Object().Destroy();
    Frames(3);
    EXPECT_EQ(b, 4) << "runs in the frame of the destroy request, then never again";
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheHostObjectStopsItsRoutines) {
    int n = 0;
    host.StartRoutine(CountFrames(n));
    host.Object().SetActive(false);
    Frames(2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsRoutineIsLoggedAndFrameGoesOn) {
    int other = 0;
    host.StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }());
    host.StartRoutine(CountFrames(other));
    engine::LogCapture log;
    Frames(3);
    EXPECT_TRUE(log.Contains("broken step"));
    // One error in three frames: the throw ends the routine, so it is not resumed and cannot throw
    // again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(engine.RoutineCount(), 1u);
}

TEST_F(RoutineTest, LoopThatOutlivesItsTargetEndsAtItsNextStep) {
    auto& unit = Make("unit");
    int steps = 0;
    host.StartRoutine([](Handle<SceneObject> target, int& s) -> Routine {
        while (target) {
            ++s;
            target->LocalPosition(target->LocalPosition() + engine::Vec2{1, 0});
            co_await NextFrame();
        }
    }(Handle<SceneObject>(&unit), steps));
    Frames(2);
    unit.Destroy();
    Frames(3);
    // One step at the start, two in the first two frames, and one in the frame of the destroy
    // request, when the target is still alive. The next resumption finds the handle empty and
    // leaves the loop.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    int n = 0;
    engine::RoutineHandle self;
    self = host.StartRoutine([](int& c, engine::RoutineHandle& me, Host& h) -> Routine {
        for (;;) {
            // This wait must come before me is read: the body starts inside StartRoutine, before
            // the returned handle has been assigned to self.
            co_await NextFrame();
            if (++c == 2) h.StopRoutine(me);
        }
    }(n, self, host));
    Frames(5);
    EXPECT_EQ(n, 2);
}
