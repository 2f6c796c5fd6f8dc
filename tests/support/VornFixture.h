#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PrefsStore.h"
#include "support/EngineFixture.h"
#include "vorn/core/Environment.h"
#include "vorn/core/Startup.h"
#include "vorn/saves/Saves.h"
#include "vorn/time/Repeater.h"
#include "vorn/time/TimeQueue.h"

namespace testing_support {

// An engine with the framework's process-wide state reset, an in-memory preferences store and
// a clock the test sets.
class VornFixture : public EngineFixture {
protected:
    VornFixture() : clock({2026, 12, 23, 10, 0, 0, 0}) {
        ResetStatics();
        engine::SetPrefs(&prefs);
        engine::SetClock(&clock);
    }
    ~VornFixture() override {
        engine::SetPrefs(nullptr);
        engine::SetClock(nullptr);
    }
    void TearDown() override {}

    static void ResetStatics() {
        Vorn::Saves::ResetForTests();
        Vorn::Startup::ResetForTests();
        Vorn::Environment::ResetForTests();
        Vorn::TimeQueue::ResetForTests();
        Vorn::Repeater::handlers.clear();
        Vorn::RealTime::onTimePassed.Clear();
        engine::AudioOutput::GlobalPause(false);
    }

    engine::MemoryPrefsStore prefs;
    engine::ManualClock clock;
};

}  // namespace testing_support
