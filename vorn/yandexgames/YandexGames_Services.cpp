/*
 * Puts the portal's ads, language, review dialog and saves behind the framework's service
 * interfaces. Each service is supported while a page is connected; those with an Initialize start
 * a routine that waits for the bridge's ready flag and then report completion, the save service
 * only after its data has come. Requests pass through the YG_ classes, whose callbacks translate
 * page messages into the framework's results. Ads and the review dialog also add a StopAll change
 * to TimeQueue and remove it on closing, so each added change needs its matching removal.
 */
#include "vorn/yandexgames/YandexGames_Services.h"

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "vorn/core/Core.h"
#include "vorn/time/TimeQueue.h"
#include "vorn/yandexgames/YG_Bridge.h"

namespace Vorn::YandexGames {
namespace {

using TimeType = TimeQueue::TimeType;

}  // namespace

bool YandexGames_AdService::supported() const {
    return YG_Page::connected();
}

void YandexGames_AdService::Initialize() {
    StartRoutine(WaitForSdk());
}

engine::Routine YandexGames_AdService::WaitForSdk() {
    co_await engine::WaitUntil([] { return YG_Sdk::available(); });
    InitCompleted();
}

void YandexGames_AdService::ShowInterstitial(const std::string&,
                                             std::function<void(bool)> onSuccess) {
    // Shared because the callback is called once per message and has to remember between them
    // whether the ad opened.
    auto interstitialWasShown = std::make_shared<bool>(false);
    // Time stops at the request, before the ad opens, and this change is held until the ad's own
    // "Closed". A request queued behind another ad therefore holds its stop while it waits.
    TimeQueue::AddChange(TimeType::StopAll);
    YG_Ads::ShowInterstitial([interstitialWasShown, onSuccess](YG_Ads::InterstitialAction a) {
        switch (a) {
            case YG_Ads::InterstitialAction::Opened:
                *interstitialWasShown = true;
                break;
            case YG_Ads::InterstitialAction::Closed:
                TimeQueue::RemoveChange(TimeType::StopAll);
                // The result is reported only here: "Opened" then "Closed" gives true, "Failed"
                // then "Closed" gives false. Time is released first, so the caller's code runs
                // without this ad's stop.
                if (onSuccess) onSuccess(*interstitialWasShown);
                break;
            case YG_Ads::InterstitialAction::Failed:
                break;
        }
    });
}

void YandexGames_AdService::ShowRewarded(const std::string&,
                                         std::function<void(Ads::Rewarded::Result)> onShown) {
    struct Flags {
        bool rewarded = false;
        bool error = false;
        bool stopped = false;  // this ad's own stop, released at its "Closed" only
    };
    auto flags = std::make_shared<Flags>();
    YG_Ads::ShowRewarded([flags, onShown](YG_Ads::RewardedAction a) {
        using R = Ads::Rewarded::Result;
        switch (a) {
            case YG_Ads::RewardedAction::Opened:
                // Unlike an interstitial, a rewarded ad stops time only once it opens. The flag
                // keeps a repeated "Opened" from adding a second change that a single "Closed"
                // would not remove.
                if (!flags->stopped) TimeQueue::AddChange(TimeType::StopAll);
                flags->stopped = true;
                break;
            case YG_Ads::RewardedAction::Rewarded:
                flags->rewarded = true;
                break;
            case YG_Ads::RewardedAction::Failed:
                // Only remembered; the caller gets one result, at "Closed".
                flags->error = true;
                break;
            case YG_Ads::RewardedAction::Closed:
                if (flags->stopped) TimeQueue::RemoveChange(TimeType::StopAll);
                flags->stopped = false;
                // An error outweighs a reward: "Opened", "Rewarded", "Closed" gives Success, but a
                // "Failed" anywhere before "Closed" gives NotAvailable. With neither flag set, the
                // player closed the ad without earning it and gets NotRewarded.
                if (onShown)
                    onShown(flags->error      ? R::NotAvailable
                            : flags->rewarded ? R::Success
                                              : R::NotRewarded);
                break;
        }
    });
}

bool YandexGames_LangDefinerService::supported() const {
    return YG_Page::connected();
}

void YandexGames_LangDefinerService::Initialize() {
    StartRoutine(WaitForSdk());
}

Language YandexGames_LangDefinerService::LanguageOfCode(std::string_view code) {
    // The match is exact, so "ru-RU" or "RU" falls through to English like any unlisted code.
    if (code == "ru") return Language::RU;
    if (code == "tr") return Language::TR;
    return Language::EN;
}

engine::Routine YandexGames_LangDefinerService::WaitForSdk() {
    co_await engine::WaitUntil([] { return YG_Sdk::available(); });
    const std::string& received = YG_Sdk::GetLanguage();
    // Set before InitCompleted, so whoever waits for completion finds the language already chosen.
    _browserLanguage = LanguageOfCode(received);
    engine::Log::Info(Core::Prefix("Vorn YandexGames") + "Received language \"" + received +
                      "\", using " + LanguageName(_browserLanguage));
    InitCompleted();
}

bool YandexGames_ReviewService::supported() const {
    return YG_Page::connected();
}

void YandexGames_ReviewService::Request(std::function<void()> onOpened,
                                        std::function<void()> onClosed) {
    // The dialog's own stop: a "Closed" without an "Opened" releases nobody else's.
    auto stopped = std::make_shared<bool>(false);
    YG_Review::Request(
        [onOpened, stopped] {
            if (onOpened) onOpened();
            // Added after the caller's onOpened has returned, and only once per dialog even if
            // "Opened" is repeated.
            if (!*stopped) TimeQueue::AddChange(TimeType::StopAll);
            *stopped = true;
        },
        [onClosed, stopped] {
            // Released whatever the caller's callback does.
            struct Release {
                std::shared_ptr<bool> stopped;
                ~Release() {
                    // The destructor runs after onClosed returns or throws, so time stays stopped
                    // during the callback and is released either way. Clearing the flag afterwards
                    // makes a second release do nothing.
                    if (*stopped) TimeQueue::RemoveChange(TimeType::StopAll);
                    *stopped = false;
                }
            } release{stopped};
            if (onClosed) onClosed();
        });
}

bool YandexGames_SaveService::supported() const {
    return YG_Page::connected();
}

void YandexGames_SaveService::Initialize() {
    StartRoutine(RequestWhenPlayerReady());
}

engine::Routine YandexGames_SaveService::RequestWhenPlayerReady() {
    while (!YG_Saves::available()) co_await engine::WaitRealSeconds(kPollSeconds);
    engine::Handle<YandexGames_SaveService> self(this);
    // Initialization stays incomplete until this answer arrives, however long after the routine
    // itself has finished.
    YG_Saves::RequestSaves([self](std::string savesData) {
        // The page answers whenever it likes; the service may be gone by then.
        auto* service = self.Get();
        if (!service) return;
        // The data is stored before completion is announced, so code woken by InitCompleted can
        // read it.
        service->_savesData = std::move(savesData);
        service->InitCompleted();
    });
}

void YandexGames_SaveService::Commit(const std::string& data, Completion onCommited) {
    // The result is the page's own answer, which may come much later. Several commits may be under
    // way at once, and their answers are matched in the order sent.
    YG_Saves::SendSaves(data, [onCommited](bool success) {
        if (onCommited) onCommited(success);
    });
}

}  // namespace Vorn::YandexGames
