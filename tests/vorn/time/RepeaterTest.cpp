/*
 * Drives repeating timers and the real-time announcer frame by frame and checks when they fire. A
 * timer counts down by frame length and calls its handler's onUpdate, and the handler keyed
 * "one_second" is the one the announcer lives on. At the end of the boot the announcer compares
 * the stored "lt" time with the clock, reports the seconds through onTimePassed and stores the new
 * time, then does so again on later ticks. Listeners must be in place before the frames that are
 * to be observed.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "support/VornFixture.h"
#include "vorn/saves/Key_Save.h"

using testing_support::VornFixture;
using Vorn::Repeater;

class RepeaterTest : public VornFixture {
protected:
    // The handler goes straight into the component and Initialize is not called here, so the
    // ticking tests listen to the handler itself instead of looking it up by key.
    Repeater& MakeRepeater(float interval, float timeLeft, const std::string& key = "one_second") {
        auto& r = Make("repeater").AddComponent<Repeater>();
        r._handlers.emplace_back(key, interval, timeLeft);
        return r;
    }
    // Frames (1-based) in which the timer ticked.
    std::vector<int> TickFrames(Repeater& r, int frames, double dt) {
        std::vector<int> at;
        int owner = 0, f = 0;
        // The lambda reads f by reference, which is why f lives outside the loop: a tick records
        // the number of the frame running at that moment.
        r._handlers[0].onUpdate.Add(&owner, "tick", [&] { at.push_back(f); });
        for (f = 1; f <= frames; ++f) Frames(1, dt);
        // The callback refers to locals of this method, so it has to be gone before they are.
        r._handlers[0].onUpdate.Remove(&owner, "tick");
        return at;
    }
};

TEST_F(RepeaterTest, TicksWhenTimeLeftDropsBelowZero) {
    struct Case {
        float interval, timeLeft;
        double dt;
        int frames;
        std::vector<int> ticks;
    };
    // Case one: 1 falls to 0.7, 0.4, 0.1, then -0.2, a tick in frame 4. The countdown restarts
    // from the full interval and the overshoot is dropped; carrying -0.2 over would tick in frame
    // 7, not 8.
    for (const auto& c : std::vector<Case>{
             {1, 1, 0.3, 12, {4, 8, 12}},  // reaching exactly zero is not enough
             {1, 0, 0.25, 6, {1, 6}},      // a tick at once, then after a little over a second
             {1, 1, 5.0, 1, {1}},          // a long frame gives one tick, not five
         }) {
        auto& r = MakeRepeater(c.interval, c.timeLeft);
        EXPECT_EQ(TickFrames(r, c.frames, c.dt), c.ticks);
        r.Object().Destroy();
        Frames(1, 0);
    }
}

TEST_F(RepeaterTest, RunsOnRealTimeWhileTheGameIsPaused) {
    auto& r = MakeRepeater(1, 1);
    engine.TimeScale(0);
    // Unscaled time gives 1, 0.4, -0.2, so frame 2 ticks although the time scale is 0.
    EXPECT_EQ(TickFrames(r, 3, 0.6), (std::vector<int>{2}));
}

TEST_F(RepeaterTest, InitializePublishesHandlersAndRefusesDuplicateKeys) {
    auto& r = MakeRepeater(1, 1, "a");
    r._handlers.emplace_back("b", 2.0f, 2.0f);
    r.Initialize();
    EXPECT_TRUE(r.initialized());
    // The table holds the address of the vector's element, so "b" is added before Initialize;
    // growing _handlers afterwards could move the elements and leave the pointers dangling.
    EXPECT_EQ(Repeater::handlers.at("b"), &r._handlers[1]);
    auto& twice = MakeRepeater(1, 1, "a");
    EXPECT_THROW(twice.Initialize(), engine::DuplicateKeyError);
}

class RealTimeTest : public VornFixture {
protected:
    RealTimeTest() {
        engine.RegisterScene(1, {"Game", [](engine::Engine&) {}});
        Vorn::RealTime::onTimePassed.Add(&owner, "record",
                                         [this](float t) { passed.push_back(t); });
    }
    void Boot(const std::string& storedLt, bool withOneSecond = true) {
        // The two leading newlines leave the earlier lines of the save text empty and put "lt" on
        // the String line. With an empty argument nothing is stored at all.
        if (!storedLt.empty()) prefs.SetString("data", "\n\nlt: " + storedLt + " | \n");
        engine.Build([&] {
            auto& root = Make("Vorn");
            root.AddComponent<Vorn::GlobalObject>();
            auto& saves = Make("Saves", &root).AddComponent<Vorn::Saves>();
            saves._services = {&Make("prefs", &root).AddComponent<Vorn::LocalPrefs_SaveService>()};
            auto& repeater = Make("Repeater", &root).AddComponent<Repeater>();
            repeater._handlers.emplace_back(withOneSecond ? "one_second" : "other", 1.0f, 1.0f);
            Make("RealTime", &root).AddComponent<Vorn::RealTime>();
            Make("Startup").AddComponent<Vorn::Startup>()._initializables = {&saves, &repeater};
        });
    }
    std::string Lt() { return Vorn::Saves::String[Vorn::Key_Save::last_time].Value(); }

    int owner = 0;
    std::vector<float> passed;
};

TEST_F(RealTimeTest, AnnouncesOfflineTimeAtBootEndThenOneSecondPerTick) {
    clock.Set({2026, 12, 23, 10, 0, 0, 0});
    Boot("12/23/2026 09:50:00");
    EXPECT_TRUE(passed.empty());
    Frames(1, 0.5);  // the boot ends
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_FLOAT_EQ(passed[0], 600);
    EXPECT_EQ(Lt(), "12/23/2026 10:00:00");
    int changes = 0;
    Vorn::Saves::String["lt"].onChanged.Add(&owner, "lt", [&] { ++changes; });
    // The announced amount comes from the clock, not from frame time: the timer goes 0.5, 0, -0.5
    // and ticks after 1.5 s of frames, yet 1 is reported.
    clock.Advance(1);
    Frames(2, 0.5);  // the one-second repeater ticks once its second has passed
    clock.Advance(1);
    Frames(3, 0.5);
    EXPECT_EQ(passed, (std::vector<float>{600, 1, 1}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Lt(), "12/23/2026 10:00:02");
}

TEST_F(RealTimeTest, StoredTimeInTheFutureCountsAsNowWithALogLine) {
    clock.Set({2026, 12, 23, 10, 0, 0, 0});
    Boot("12/31/9999 23:59:59");
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(passed, (std::vector<float>{0}));
    EXPECT_TRUE(
        log.Contains("RealTime: the stored time \"12/31/9999 23:59:59\" is ahead of the "
                     "clock (12/23/2026 10:00:00 UTC); counting it as now."));
    // The future date is overwritten with the present one, so the next comparison starts from a
    // usable time.
    EXPECT_EQ(Lt(), "12/23/2026 10:00:00");
}

TEST_F(RealTimeTest, UnreadableStoredTimeCountsAsZeroAndStillTicks) {
    Boot("23.12.2026 10:00");
    engine::LogCapture log;
    Frames(1, 0.5);
    EXPECT_EQ(passed, (std::vector<float>{0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    Frames(3, 0.5);
    EXPECT_EQ(passed.size(), 2u) << "the one-second step is still subscribed";
}

TEST_F(RealTimeTest, MissingOneSecondRepeaterFailsAfterTheAnnouncement) {
    Boot("", /*withOneSecond=*/false);
    engine::LogCapture log;
    Frames(4, 0.5);
    // The timer does run, but under the key "other", so the lookup fails and the single 0 from the
    // boot stays alone.
    EXPECT_EQ(passed, (std::vector<float>{0}));
    EXPECT_TRUE(log.Contains("one_second"));
}
