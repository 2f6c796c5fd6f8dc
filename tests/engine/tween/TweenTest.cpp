/*
 * Drives an engine frame by frame and checks what its tweens have written, whether they still run
 * and how often their callbacks fired. Time moves on when Frames steps the engine, so the tests
 * count frames to stand just before, at or after a moment in a tween's life. The tweens write to
 * scene objects or, through a getter and a setter, to local variables, which must outlive the
 * tween that refers to them. The cases go from timing, easing and delays to lost targets, kills,
 * exceptions and separate engines.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using engine::Color;
using engine::Ease;
using engine::Engine;
using engine::Handle;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneObject;
using engine::Tween;
using engine::TweenColor;
using engine::TweenFloat;
using engine::Tweens;
using engine::Vec2;
using testing_support::EngineFixture;

namespace {

// Stands in for a sprite renderer: a colour behind a getter and a setter.
struct Sprite : engine::Component {
    Color color = Color::White();
};

// Times are in seconds and dt is the length of one frame. For OvershootingStep, 0.25 s at 0.1 s a
// frame stands at 0.2 after two frames and at 0.3 after three, so doneFrame is 3.
struct Timing {
    const char* name;
    float duration;
    float delay;
    double dt;
    int doneFrame;  // the first frame whose total time reaches delay + duration
};

class TweenTimingTest : public EngineFixture, public ::testing::WithParamInterface<Timing> {};

TEST_P(TweenTimingTest, ReachesTargetExactlyOnTheFrameItsTimeIsUpAndCompletesOnce) {
    const Timing& c = GetParam();
    SceneObject& o = Make("unit");
    const Vec2 to{3.3f, -7.1f};
    int completions = 0;
    Tween t = TweenPosition(o, to, c.duration).SetDelay(c.delay).OnComplete([&] {
        ++completions;
        EXPECT_EQ(o.Position(), to);  // the end value is set before the callback
    });

    // Stops one frame short, which catches a tween that ends early. In the zero-duration case this
    // runs no frames, so the checks below show that starting such a tween does not yet write the
    // target.
    Frames(c.doneFrame - 1, c.dt);
    EXPECT_NE(o.Position(), to);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t.IsActive());

    Frames(1, c.dt);
    EXPECT_EQ(o.Position(), to);  // exact, not merely near
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());

    // Moves the object off the target, since a late write of the same end value would not show.
    o.Position({0, 0});
    Frames(10, c.dt);
    EXPECT_EQ(o.Position(), Vec2(0, 0));  // a finished tween writes nothing more
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Of(engine).ActiveCount(), 0u);
}

// The last argument turns the name field into the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(TweenTiming, TweenTimingTest,
                         ::testing::Values(
                             // 30 steps of 1/60 add up to 0.5 only within rounding.
                             Timing{"HalfSecondAt60", 0.5f, 0, 1.0 / 60, 30},
                             // 0.1f is not 0.1; six steps of 1/60 still finish it.
                             Timing{"FloatDurationAt60", 0.1f, 0, 1.0 / 60, 6},
                             Timing{"DelayThenDuration", 0.1f, 0.1f, 1.0 / 60, 12},
                             // The frame overshoots the end: the value is clamped to the target.
                             Timing{"OvershootingStep", 0.25f, 0, 0.1, 3},
                             Timing{"ZeroDurationOnFirstFrame", 0, 0, 1.0 / 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class TweenTest : public EngineFixture {};

// Starts from 2 rather than 0, so a tween that ignored the getter's value would miss. At half time
// OutQuad gives 1 - (1 - 0.5)^2 = 0.75, hence 2 + 10 * 0.75 = 9.5. InOutQuad passes 0.5 there,
// like Linear, and Default is expected to agree with OutQuad.
TEST_F(TweenTest, FollowsItsEaseFromTheStartValue) {
    struct Case {
        Ease ease;
        float halfway;  // eased progress at t = 0.5
    };
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::Default, 0.75f},
                   Case{Ease::InOutQuad, 0.5f}, Case{Ease::OutQuad, 0.75f}}) {
        SCOPED_TRACE(int(c.ease));
        float value = 2;
        // The getter and setter refer to this iteration's value, so the tween has to finish within
        // the iteration; the two runs of 15 frames add up to its 0.5 s.
        TweenFloat([&] { return value; }, [&](float v) { value = v; }, 12, 0.5f).SetEase(c.ease);
        Frames(15);
        EXPECT_NEAR(value, 2 + 10 * c.halfway, 1e-4);
        Frames(15);
        EXPECT_EQ(value, 12);
    }
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    SceneObject& o = Make("walker");
    Tween t = TweenPositionAtSpeed(o, {3, 4}, 10);  // 5 units at 10 per second
    EXPECT_EQ(t.Duration(), 0);                     // not known before it starts
    Frames(1);
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    // Makes 29 of the 30 frames that 0.5 s takes at 60 a second.
    Frames(28);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(o.Position(), Vec2(3, 4));
    EXPECT_FALSE(t.IsActive());

    // At speed 0 no duration covers the distance, and the call itself throws, before a frame is
    // run.
    EXPECT_THROW(TweenPositionAtSpeed(o, {0, 0}, 0), engine::InvalidOperationError);
    EXPECT_EQ(Tweens::Of(engine).ActiveCount(), 0u);  // a refused speed starts nothing
}

// Were the start read at the call, the distance would be 10 units and the tween would take 1 s
// instead of 0.6 s.
TEST_F(TweenTest, StartValueAndSpeedDurationAreTakenWhenTheDelayEnds) {
    SceneObject& o = Make("walker");
    Tween t = TweenPositionAtSpeed(o, {0, 10}, 10).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(10);
    o.Position({0, 4});  // moved while the tween waits
    Frames(20);          // the delay ends; it starts from (0, 4): 6 units, 0.6 s
    EXPECT_EQ(o.Position(), Vec2(0, 4));
    EXPECT_FLOAT_EQ(t.Duration(), 0.6f);
    // Half of the 36 frames that 0.6 s takes: 4 + 6 * 0.5 = 7.
    Frames(18);
    EXPECT_NEAR(o.Position().y, 7, 1e-4);
    Frames(17);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(o.Position(), Vec2(0, 10));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    SceneObject& unit = Make("unit");
    SceneObject& panel = Make("panel");
    Tween game = TweenPosition(unit, {10, 0}, 0.5f);
    Tween menu = TweenLocalPosition(panel, {0, 10}, 0.5f).SetUnscaled();
    // The bare name engine is the fixture's engine object, while engine:: still finds the
    // namespace, because lookup before :: ignores objects.
    engine.TimeScale(0);
    // Half a second of real time, enough for menu to finish, while game gains nothing.
    Frames(30);
    EXPECT_EQ(unit.Position(), Vec2(0, 0));
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(panel.LocalPosition(), Vec2(0, 10));
    EXPECT_FALSE(menu.IsActive());

    engine.TimeScale(2);  // game time runs twice as fast
    // 15 frames at double speed give the 0.5 s of game time that game still needs in full.
    Frames(15);
    EXPECT_EQ(unit.Position(), Vec2(10, 0));
    EXPECT_FALSE(game.IsActive());
}

TEST_F(TweenTest, TweenOfScaleAndColourReachTheirTargets) {
    SceneObject& button = Make("button");
    Sprite& sprite = button.AddComponent<Sprite>();
    TweenScale(button, {1.2f, 1.2f}, 0.1f);
    // The last argument ties the tween to the component that both lambdas refer to.
    TweenColor([&] { return sprite.color; }, [&](Color c) { sprite.color = c; }, Color::Red(), 0.1f,
               &sprite);
    Frames(6);
    EXPECT_EQ(button.LocalScale(), Vec2(1.2f, 1.2f));
    EXPECT_EQ(sprite.color, Color::Red());
}

TEST_F(TweenTest, GoneTargetEndsTheTweenSilentlyWithoutCallingTheSetter) {
    SceneObject& o = Make("unit");
    Sprite& sprite = o.AddComponent<Sprite>();
    Sprite* raw = &sprite;
    int sets = 0;
    int completions = 0;
    // The setter touches the component: were it called after the object is freed, the
    // sanitizer build would report it.
    Tween t = TweenColor([raw] { return raw->color; },
                         [raw, &sets](Color c) {
                             raw->color = c;
                             ++sets;
                         },
                         Color::Red(), 1, raw)
                  .OnComplete([&] { ++completions; });
    // Three frames into a 1 s tween, so it is still under way when its object goes.
    Frames(3);
    o.Destroy();
    Frames(1);  // the object is freed at the end of this frame
    // Taken after the frame that frees the object, because the setter may still run within that
    // frame while the component is alive.
    const int setsWhileAlive = sets;
    // Two seconds, twice the duration: a tween still running would have written and completed by
    // then.
    Frames(120);
    EXPECT_EQ(sets, setsWhileAlive);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // completing a tween whose target is gone calls nothing either
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DeadHandleAsTargetNeverCallsTheSetter) {
    Handle<SceneObject> gone;
    {
        SceneObject& o = Make("short-lived");
        // The handle is taken while the object lives and outlives it; o itself must not be used
        // after the frame below.
        gone = Handle<SceneObject>(&o);
        o.Destroy();
        Frames(1);
    }
    // With a live handle the checks below would prove nothing about dead ones.
    ASSERT_FALSE(gone.Alive());
    int sets = 0;
    Tween t = TweenFloat([] { return 0.0f; }, [&](float) { ++sets; }, 1, 0.1f, gone);
    Frames(10);
    EXPECT_EQ(sets, 0);
    EXPECT_FALSE(t.IsActive());
}

// A plain kill leaves the value where it is and skips OnComplete; a kill with true writes the end
// value and fires it. After 30 of 60 linear frames x stands at 5.
TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequest) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        SceneObject& o = Make("unit");
        int completions = 0;
        Tween t =
            TweenPosition(o, {10, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frames(30);
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        // Read after the kill: for a stopped tween, the place where the object stands now is what
        // later frames must leave alone.
        const Vec2 expected = complete ? Vec2(10, 0) : o.Position();
        EXPECT_EQ(completions, complete ? 1 : 0);
        if (!complete) {
            EXPECT_NEAR(o.Position().x, 5, 1e-3);
        }
        Frames(60);
        EXPECT_EQ(o.Position(), expected);
        t.Kill(true);  // a second kill does nothing
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(o.Position(), expected);
    }
}

TEST_F(TweenTest, KillWithCompletionBeforeTheDelayEndsStillLandsOnTheTarget) {
    SceneObject& o = Make("panel");
    bool completed = false;
    Tween t = TweenPosition(o, {5, 5}, 1).SetDelay(2).OnComplete([&] { completed = true; });
    // Three frames lie far inside the 2 s delay, so the tween has not taken a start value when it
    // is completed.
    Frames(3);
    t.Kill(true);
    EXPECT_EQ(o.Position(), Vec2(5, 5));
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, ExceptionEndsOnlyItsTweenAndIsLogged) {
    enum class Throws { InSetter, InOnComplete };
    for (Throws where : {Throws::InSetter, Throws::InOnComplete}) {
        SCOPED_TRACE(int(where));
        LogCapture log;
        float bad = 0;
        int badCompletions = 0;
        Tween broken = TweenFloat([&] { return bad; },
                                  [&](float v) {
                                      // The value goes from 0 to 1 in 30 frames and is clearly
                                      // past 0.5 by frame 16, so the setter has worked for a while
                                      // before it throws.
                                      if (where == Throws::InSetter && v > 0.5f)
                                          throw std::runtime_error("setter broke");
                                      bad = v;
                                  },
                                  1, 0.5f)
                           .SetEase(Ease::Linear)
                           .OnComplete([&] {
                               // Counted before the throw, so the case that throws here still
                               // records its call.
                               ++badCompletions;
                               if (where == Throws::InOnComplete)
                                   throw std::runtime_error("callback broke");
                           });
        SceneObject& o = Make("other");
        bool otherDone = false;
        Tween other = TweenPosition(o, {1, 1}, 1).OnComplete([&] { otherDone = true; });

        // Lasts the full 1 s of other and goes well past the 0.5 s of broken.
        Frames(60);
        EXPECT_FALSE(broken.IsActive());
        EXPECT_TRUE(log.Contains(where == Throws::InSetter ? "setter broke" : "callback broke"));
        // One entry shows that broken was dropped at its first exception; kept alive, it would
        // fail and log again on later frames.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(badCompletions, where == Throws::InSetter ? 0 : 1);
        EXPECT_TRUE(otherDone);  // the frame and the other tweens went on
        EXPECT_EQ(o.Position(), Vec2(1, 1));
    }
}

TEST_F(TweenTest, TweensStartedFromOnCompleteRunFromTheNextFrame) {
    // Sized up front and not resized, because the lambdas below keep references to its elements.
    std::vector<float> values(8, 0);
    float first = 0;
    // A duration of 0 completes on the first frame, so the callback starts its tweens during the
    // manager's own pass.
    TweenFloat([&] { return first; }, [&](float v) { first = v; }, 1, 0).OnComplete([&] {
        for (float& v : values) TweenFloat([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.1f);
    });
    Frames(1);
    EXPECT_EQ(first, 1);
    // The finished outer tween is out of the count and the eight new ones are in it.
    EXPECT_EQ(Tweens::Of(engine).ActiveCount(), values.size());
    EXPECT_EQ(values[0], 0);  // made during this frame's pass: not yet stepped
    Frames(6);
    for (float v : values) EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, KillTargetKillsThatTargetsTweensByProperty) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    Tween aMove = TweenPosition(a, {1, 0}, 1);
    Tween aScale = TweenScale(a, {2, 2}, 1);
    Tween bMove = TweenPosition(b, {1, 0}, 1);
    Tweens& tweens = Tweens::Of(engine);

    // The result is the number of tweens killed. A property name narrows the kill; without one it
    // takes what is left on the target, here the scale tween.
    EXPECT_EQ(tweens.KillTarget(a, "Position"), 1u);
    EXPECT_FALSE(aMove.IsActive());
    EXPECT_TRUE(aScale.IsActive());
    EXPECT_EQ(tweens.KillTarget(a), 1u);
    EXPECT_FALSE(aScale.IsActive());
    EXPECT_TRUE(bMove.IsActive());

    // Restarting on a target after killing its old tween: only the new one moves it.
    TweenPosition(b, {-1, 0}, 0.5f);
    // Ends two tweens, bMove and the one just started. Both aim at an x other than 0, so a
    // survivor could pull b off the path of fresh.
    tweens.KillTarget(b, "Position");
    Tween fresh = TweenPosition(b, {0, 5}, 0.5f);
    Frames(30);
    EXPECT_EQ(b.Position(), Vec2(0, 5));
    EXPECT_FALSE(bMove.IsActive());
}

TEST_F(TweenTest, EachEngineHasItsOwnTweensWhichGoWithIt) {
    EXPECT_EQ(&Tweens::Of(engine), &Tweens::Of(engine));
    // Runs twice because the second engine may be given the address of the first, and a manager
    // looked up by a stale address would still hold the old tweens.
    for (int round = 0; round < 2; ++round) {
        auto other = std::make_unique<Engine>();
        other->RegisterScene(0, {"Other", [](Engine&) {}});
        other->LoadSceneNow(0);
        SceneObject& o = other->CreateObject("unit");
        Tweens& tweens = Tweens::Of(*other);
        EXPECT_NE(&tweens, &Tweens::Of(engine));
        EXPECT_EQ(tweens.ActiveCount(), 0u);  // never a manager left from a dead engine
        // Ten seconds against one step of 0.1 s keeps the tween running when its engine is
        // destroyed.
        TweenPosition(o, {1, 1}, 10);
        other->Step(0.1);
        EXPECT_EQ(tweens.ActiveCount(), 1u);
        EXPECT_EQ(Tweens::Of(engine).ActiveCount(), 0u);
        // The references o and tweens belong to that engine and must not be used after this.
        other.reset();  // with a tween still running
    }
}

}  // namespace
