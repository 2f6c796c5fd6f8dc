/*
 * Clears the static state that outlives a scene, subsystem by subsystem, so a second game in the
 * process starts without the first one's instances, listeners and flags.
 */
#include "vorn/core/FreshStart.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/NullAudioBackend.h"
#include "vorn/ads/Ads.h"
#include "vorn/analytics/Analytics.h"
#include "vorn/analytics/AppMetrica.h"
#include "vorn/core/Environment.h"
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

namespace Vorn {

// A manager still alive here would be lost: LangDefiner and Leaderboards set their instance on
// completion, which happens once per object, so a cleared pointer would not be set again.
void FreshStart() {
    Saves::ResetForTests();
    Startup::ResetForTests();
    Environment::ResetForTests();
    TimeQueue::ResetForTests();
    // Handlers left by the previous game would otherwise still be registered in the next.
    Repeater::handlers.clear();
    RealTime::onTimePassed.Clear();
    // Lifts a global pause that the previous game may have left on.
    engine::AudioOutput::GlobalPause(false);
    Localization::ResetForTests();
    LangDefiner::ResetForTests();
    AudioStreamCash::ResetForTests();
    Sound::instance = nullptr;
    engine::AudioBackend::Null().Reset();
    Ads::ResetForTests();
    Analytics::ResetForTests();
    AppMetrica::ResetForTests();
    Review::ResetForTests();
    Leaderboards::ResetForTests();
    YandexGames::ResetBridgeForTests();
}

}  // namespace Vorn
