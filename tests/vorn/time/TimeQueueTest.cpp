/*
 * Checks how TimeQueue picks one time scale from the requests held at the same time. Requests are
 * added and removed by type, and the engine's scale and the global sound pause are read back after
 * each step. TimeChanger is then driven as a component that holds such a request.
 */
#include <gtest/gtest.h>

#include "support/VornFixture.h"

using testing_support::VornFixture;
using Vorn::TimeQueue;
using T = Vorn::TimeQueue::TimeType;

class TimeQueueTest : public VornFixture {};

TEST_F(TimeQueueTest, HighestPriorityHeldRequestDecidesTheScale) {
    struct Step {
        bool add;
        T type;
        float scale;
        bool soundPaused;
    };
    // The rows show the ranking StopAll, Pause, PauseSlow, GameSlow, Fast, and only StopAll pauses
    // the sound. Removing GameSlow under a held PauseSlow leaves 0.3, and the second removal of
    // Fast, no longer held, changes nothing.
    const std::vector<Step> steps{
        {true, T::Fast, 2, false},         {true, T::Pause, 0, false},
        {false, T::Pause, 2, false},       {true, T::GameSlow, 0.5f, false},
        {true, T::PauseSlow, 0.3f, false}, {false, T::GameSlow, 0.3f, false},
        {true, T::StopAll, 0, true},       {true, T::Pause, 0, true},
        {false, T::StopAll, 0, false},     {false, T::Pause, 0.3f, false},
        {false, T::Fast, 0.3f, false},     {false, T::Fast, 0.3f, false},
        {false, T::PauseSlow, 1, false},
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        s.add ? TimeQueue::AddChange(s.type) : TimeQueue::RemoveChange(s.type);
        EXPECT_FLOAT_EQ(engine.TimeScale(), s.scale);
        EXPECT_EQ(engine::AudioOutput::GlobalPaused(), s.soundPaused);
    }
}

TEST_F(TimeQueueTest, EachRequestNeedsItsOwnRemoval) {
    TimeQueue::AddChange(T::Pause);
    TimeQueue::AddChange(T::Pause);
    TimeQueue::RemoveChange(T::Pause);
    // Two requests of one type are counted separately, so one is still held here.
    EXPECT_FLOAT_EQ(engine.TimeScale(), 0);
    TimeQueue::RemoveChange(T::Pause);
    EXPECT_FLOAT_EQ(engine.TimeScale(), 1);
}

TEST_F(TimeQueueTest, TimeChangerHoldsItsRequestExactlyWhileEnabled) {
    auto& o = Make("changer");
    o.SetActive(false);
    auto& changer = o.AddComponent<Vorn::TimeChanger>();
    changer._timeType = T::GameSlow;
    for (int i = 0; i < 3; ++i) {
        // Both the object and the component must be on. The Enabled(true) after this repeats a
        // state already reached and must not add a second request; the one at the loop's end comes
        // while the object is inactive and must add none.
        o.SetActive(true);
        changer.Enabled(true);
        EXPECT_FLOAT_EQ(engine.TimeScale(), 0.5f);
        changer.Enabled(false);
        o.SetActive(false);
        changer.Enabled(true);
    }
    EXPECT_TRUE(TimeQueue::timeChanges().empty());
    EXPECT_FLOAT_EQ(engine.TimeScale(), 1);
}
