#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PrefsStore.h"
#include "support/EngineFixture.h"
#include "vorn/ads/Ads.h"
#include "vorn/analytics/Analytics.h"
#include "vorn/analytics/AppMetrica.h"
#include "vorn/core/Environment.h"
#include "vorn/core/FreshStart.h"
#include "vorn/core/Startup.h"
#include "vorn/langdefiner/LangDefiner.h"
#include "vorn/leaderboards/Leaderboards.h"
#include "vorn/localization/Localization.h"
#include "vorn/review/Review.h"
#include "vorn/saves/Saves.h"
#include "vorn/sound/AudioStreamCash.h"
#include "vorn/sound/Sound.h"
#include "vorn/time/Repeater.h"
#include "vorn/time/TimeQueue.h"
#include "vorn/yandexgames/YG_Bridge.h"

namespace testing_support {

// An engine with the framework's process-wide state reset, an in-memory preferences store, and
// a clock and a time zone the test sets.
class VornFixture : public EngineFixture {
protected:
    VornFixture() : clock({2026, 12, 23, 10, 0, 0, 0}) {
        ResetStatics();
        engine::SetPrefs(&prefs);
        engine::SetClock(&clock);
        engine::SetTimeZone(&zone);
    }
    ~VornFixture() override {
        engine::SetPrefs(nullptr);
        engine::SetClock(nullptr);
        engine::SetTimeZone(nullptr);
    }
    void TearDown() override {}

    static void ResetStatics() { Vorn::FreshStart(); }

    engine::MemoryPrefsStore prefs;
    engine::ManualClock clock;    // UTC
    engine::ManualTimeZone zone;  // UTC unless a test moves it
};

}  // namespace testing_support
