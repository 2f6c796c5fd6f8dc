/*
 * Checks that FrameClock reads the wall clock at most once per frame, drops the milliseconds and
 * reports a changed second to the journal, and that a replay supplies the recorded values instead.
 * The fixture joins a manual wall clock, a journal listener and an engine; Step moves to the next
 * frame, and until then UtcNow repeats its answer. Record times have their own strict text form,
 * checked at the end.
 */
#include "engine/platform/FrameClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/record/Journal.h"
#include "support/Journal.h"

namespace {

namespace journal = engine::journal;

using testing_support::Replaying;

class FrameClockTest : public ::testing::Test {
protected:
    FrameClockTest() {
        engine.RegisterScene(0, {"Test", [](engine::Engine&) {}});
        engine.LoadSceneNow(0);
    }
    // The journal is global, so its state is cleared before the next test.
    ~FrameClockTest() override { journal::ResetForTests(); }

    engine::ManualClock wall{{2026, 3, 4, 10, 0, 0, 400}};
    testing_support::HeardInputs heard{false};
    engine::Engine engine;
};

TEST_F(FrameClockTest, TheWallClockIsTakenOnceAFrameToTheSecondAndHeardWhenItMoves) {
    engine::FrameClock clock(wall);
    EXPECT_EQ(clock.UtcNow(), (engine::DateTime{2026, 3, 4, 10, 0, 0, 0}));
    wall.Advance(0.5);
    EXPECT_EQ(clock.UtcNow().second, 0) << "still the same frame";
    engine.Step(0.5);
    EXPECT_EQ(clock.UtcNow().second, 0) << "10:00:00.900 is still second 0";
    wall.Advance(0.5);
    // The wall now stands at 10:00:01.400, which shows after the next Step.
    EXPECT_EQ(clock.UtcNow().second, 0) << "taken already this frame";
    engine.Step(0.5);
    EXPECT_EQ(clock.UtcNow().second, 1);
    wall.Advance(-60);  // the player turns the clock back
    // The wall went from 10:00:01.400 to 09:59:01.400; going back counts as a change and is heard
    // too.
    engine.Step(0.5);
    EXPECT_EQ(clock.UtcNow().minute, 59);
    // Read between frames, each belongs to the frame to come.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"3 clock 2026-03-04T10:00:01Z",
                                                     "4 clock 2026-03-04T09:59:01Z"}));
}

TEST_F(FrameClockTest, DuringAReplayTheClocksSayWhatTheRecordSays) {
    engine::FrameClock clock(wall);
    auto replay = std::make_unique<Replaying>();
    journal::Kind::Find("clock")->Apply({"2020-01-02T03:04:05Z"});
    journal::Kind::Find("steady")->Apply({"42"});
    // An hour on the wall that must not show while the record is in charge.
    wall.Advance(3600);
    engine.Step(1);
    EXPECT_EQ(clock.UtcNow(), (engine::DateTime{2020, 1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(engine::FrameSteadySeconds(), 42);
    // Handed over, the steady seconds go on from the record's.
    replay.reset();
    engine.Step(1);
    EXPECT_GE(engine::FrameSteadySeconds(), 42);
    EXPECT_LT(engine::FrameSteadySeconds(), 100);
    EXPECT_EQ(clock.UtcNow().year, 2026);
}

TEST(RecordTimeTest, ReadsOnlyRealMomentsInItsOwnForm) {
    EXPECT_EQ(engine::ParseRecordTime("2024-02-29T23:59:59Z"),
              (engine::DateTime{2024, 2, 29, 23, 59, 59, 0}));
    for (const char* bad :
         {"2023-02-29T00:00:00Z", "2024-02-29 23:59:59Z", "2024-2-29T23:59:59Z",
          "2024-02-29T23:59:59", "02/29/2024 23:59:59", "2024-02-29T24:00:00Z", ""})
        EXPECT_EQ(engine::ParseRecordTime(bad), std::nullopt) << bad;
    // The year is padded to four digits and the 999 ms are dropped.
    EXPECT_EQ(engine::FormatRecordTime({7, 1, 2, 3, 4, 5, 999}), "0007-01-02T03:04:05Z");
}

}  // namespace
