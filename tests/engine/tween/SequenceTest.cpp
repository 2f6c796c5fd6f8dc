/*
 * Drives tween sequences frame by frame and checks values, callback order and which handles are
 * still active. The tests build a sequence from tweens, pauses and callbacks, step it with Frames,
 * and many compare the fixture's log with the expected order. Frames without a step length
 * advances 1/60 s, so 0.1 s is 6 frames, and the frame counts in the tests follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using engine::Color;
using engine::Ease;
using engine::SceneObject;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vec2;
using testing_support::EngineFixture;

namespace {

// A bare component, so that colour tweens have a target that can be destroyed with its object.
struct Sprite : engine::Component {
    Color color = Color::White();
};

class TweenSequenceTest : public EngineFixture {
protected:
    // The lambdas hold s by reference. Passing &s as the target ties the tween to the component,
    // so it ends when the component is destroyed.
    Tween ColourTo(Sprite& s, Color to, float duration) {
        return engine::TweenColor([&s] { return s.color; }, [&s](Color c) { s.color = c; }, to,
                                  duration, &s);
    }
    std::vector<std::string> log;
};

TEST_F(TweenSequenceTest, HitFlashGoesToTheFlashColourAndBack) {
    Sprite& sprite = Make("orc").AddComponent<Sprite>();
    const Color flash{1, 0.2f, 0.2f, 1};
    Sequence s = engine::TweenSequence()
                     .Append(ColourTo(sprite, flash, 0.1f).OnComplete([&] { log.push_back("in"); }))
                     .Append(ColourTo(sprite, Color::White(), 0.1f))
                     .OnComplete([&] { log.push_back("done"); });
    // Three frames are half of the 0.1 s flash, so the colour is between both ends.
    Frames(3);
    EXPECT_NE(sprite.color, Color::White());
    EXPECT_NE(sprite.color, flash);
    Frames(3);
    EXPECT_EQ(sprite.color, flash);
    EXPECT_EQ(log, std::vector<std::string>{"in"});
    // This is frame 11 of 12. The way back has to start from the flash colour; starting from the
    // white the sprite had when the tweens were built, it would already be white here.
    Frames(5);
    EXPECT_NE(sprite.color, Color::White());
    Frames(1);
    EXPECT_EQ(sprite.color, Color::White());
    EXPECT_EQ(log, (std::vector<std::string>{"in", "done"}));
    EXPECT_FALSE(s.IsActive());
    Frames(10);
    EXPECT_EQ(log.size(), 2u);
}

// A walker's path: segments at a speed, one callback per point; the time a segment overshoots
// in its last frame carries into the next, so the walk is not slowed by a frame per point.
TEST_F(TweenSequenceTest, PathAtSpeedCarriesLeftoverTimeIntoTheNextSegment) {
    SceneObject& walker = Make("walker");
    Sequence path = engine::TweenSequence();
    const std::vector<Vec2> points{{1, 0}, {1, 1}};
    // A segment's duration depends on where the walker stands when the segment starts: from (1, 0)
    // to (1, 1) is 1 unit, or 0.25 s at speed 4. Measured from the origin while building, the
    // second one would be longer.
    for (size_t i = 0; i < points.size(); ++i)
        path.Append(engine::TweenPositionAtSpeed(walker, points[i], 4)  // 0.25 s each
                        .SetEase(Ease::Linear)
                        .OnComplete([this, i] { log.push_back("point " + std::to_string(i)); }));
    path.OnComplete([&] { log.push_back("arrived"); });

    Frames(3, 0.1);  // 0.3 s: the first point, and 0.05 s into the second segment
    EXPECT_EQ(log, std::vector<std::string>{"point 0"});
    EXPECT_NEAR(walker.Position().x, 1, 1e-5);
    // 0.05 s at speed 4 is 0.2, and the next 0.1 s adds 0.4.
    EXPECT_NEAR(walker.Position().y, 0.2, 1e-5);
    Frames(1, 0.1);
    EXPECT_NEAR(walker.Position().y, 0.6, 1e-5);
    Frames(1, 0.1);  // 0.5 s in total
    EXPECT_EQ(walker.Position(), Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"point 0", "point 1", "arrived"}));
}

TEST_F(TweenSequenceTest, IntervalsAndCallbacksRunInOrder) {
    SceneObject& o = Make("button");
    engine::TweenSequence()
        .AppendCallback([&] { log.push_back("start"); })
        .AppendInterval(0.1f)
        .AppendCallback([&] { log.push_back("after pause"); })
        .Append(engine::TweenScale(o, {1.3f, 1.3f}, 0.05f))
        .Append(engine::TweenScale(o, {1, 1}, 0.05f))
        .AppendCallback([&] { log.push_back("popped"); });
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    // The pause ends on frame 6. Each scale tween then takes 3 frames, so the peak falls on frame
    // 9 and the end on frame 12.
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after pause"}));
    Frames(3);
    EXPECT_EQ(o.LocalScale(), Vec2(1.3f, 1.3f));
    Frames(3);
    EXPECT_EQ(o.LocalScale(), Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after pause", "popped"}));
}

TEST_F(TweenSequenceTest, KillWithCompletionRunsTheRestAtOnceInOrder) {
    Sprite& sprite = Make("orc").AddComponent<Sprite>();
    // Appending keeps this handle valid, so the test can ask at the end whether the inner tween is
    // still active.
    Tween second = ColourTo(sprite, Color::Black(), 1);
    Sequence s = engine::TweenSequence()
                     .Append(ColourTo(sprite, Color::Red(), 1).OnComplete([&] {
                         // Logs 1 only if the target colour is already in place when the callback
                         // runs.
                         log.push_back("red " + std::to_string(sprite.color == Color::Red()));
                     }))
                     .AppendCallback([&] { log.push_back("between"); })
                     .Append(second.OnComplete([&] { log.push_back("black"); }))
                     .OnComplete([&] { log.push_back("done"); });
    Frames(10);
    // Only 10 of the 60 frames of the red tween have run. Completing jumps it to its end and then
    // goes through the later steps, each with its callback, before the sequence's own.
    s.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"red 1", "between", "black", "done"}));
    EXPECT_EQ(sprite.color, Color::Black());
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(second.IsActive());  // the tweens inside end with their sequence
}

TEST_F(TweenSequenceTest, KillWithoutCompletionStopsEverythingInside) {
    Sprite& sprite = Make("orc").AddComponent<Sprite>();
    Tween first = ColourTo(sprite, Color::Red(), 1).SetEase(Ease::Linear);
    Sequence s =
        engine::TweenSequence().Append(first).AppendCallback([&] { log.push_back("never"); });
    Frames(30);
    s.Kill();
    const Color stopped = sprite.color;
    Frames(60);
    EXPECT_EQ(sprite.color, stopped);
    // 30 frames are half of the one-second tween, and green goes from 1 to 0 in a straight line.
    EXPECT_NEAR(stopped.g, 0.5f, 1e-3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(first.IsActive());
}

TEST_F(TweenSequenceTest, GoneTargetInsideEndsTheSequenceSilently) {
    SceneObject& o = Make("orc");
    Sprite& sprite = o.AddComponent<Sprite>();
    Sequence s = engine::TweenSequence()
                     .Append(ColourTo(sprite, Color::Red(), 0.5f))
                     .AppendCallback([&] { log.push_back("callback"); })
                     .OnComplete([&] { log.push_back("done"); });
    Frames(5);
    o.Destroy();
    // Enough time for the whole sequence to have finished. The appended callback has no target of
    // its own, yet it must not run once the sequence has lost the tween before it.
    Frames(60);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenSequenceTest, KillTargetKillsASequenceHoldingATweenOfThatTarget) {
    Sprite& sprite = Make("orc").AddComponent<Sprite>();
    Sequence flash = engine::TweenSequence()
                         .Append(ColourTo(sprite, Color::Red(), 0.1f).SetProperty("Color"))
                         .Append(ColourTo(sprite, Color::White(), 0.1f).SetProperty("Color"));
    Frames(3);
    // Two tweens inside match the target and property, but the count is 1. Killing by target also
    // takes the sequence down, so the fade back to white does not follow.
    EXPECT_EQ(Tweens::Of(engine).KillTarget(sprite, "Color"), 1u);
    EXPECT_FALSE(flash.IsActive());
}

TEST_F(TweenSequenceTest, RealTimeSequenceRunsWhileTheGameIsPaused) {
    SceneObject& panel = Make("panel");
    Sequence slide = engine::TweenSequence()
                         .Append(engine::TweenLocalPosition(panel, {0, 100}, 0.25f))
                         .SetUnscaled();
    engine.TimeScale(0);
    // 15 frames are 0.25 s of unscaled time, the full length of the slide, while scaled time
    // stands still.
    Frames(15);
    EXPECT_EQ(panel.LocalPosition(), Vec2(0, 100));
    EXPECT_FALSE(slide.IsActive());
}

TEST_F(TweenSequenceTest, RefusesTweensThatCannotJoinIt) {
    SceneObject& o = Make("unit");
    Tween running = engine::TweenPosition(o, {1, 1}, 1);
    // Stepping one frame is what makes this tween too late to join a sequence.
    Frames(1);
    Sequence s = engine::TweenSequence();
    EXPECT_THROW(s.Append(running), engine::InvalidOperationError);  // it has already run

    Tween fresh = engine::TweenScale(o, {2, 2}, 1);
    s.Append(fresh);
    EXPECT_THROW(s.Append(fresh), engine::InvalidOperationError);
    Sequence other = engine::TweenSequence();
    EXPECT_THROW(other.Append(fresh), engine::InvalidOperationError);
    EXPECT_THROW(s.Append(s), engine::InvalidOperationError);
    // `running`, `s` and `other`; `fresh` runs only inside `s`.
    EXPECT_EQ(Tweens::Of(engine).ActiveCount(), 3u);
}

}  // namespace
