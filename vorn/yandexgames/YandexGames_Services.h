#pragma once

// The portal's back-ends of the framework's managers. They are supported only while a page is
// connected to the bridge, so a build without a page never selects them.
#include <optional>
#include <string>

#include "vorn/ads/Ads.h"
#include "vorn/langdefiner/LangDefiner.h"
#include "vorn/review/Review.h"
#include "vorn/saves/SaveService.h"

namespace Vorn::YandexGames {

class YandexGames_AdService : public AdService {
public:
    bool supported() const override;
    // Completes once the page has reported its SDK ready.
    void Initialize() override;
    // The game stays stopped from the request until the page's "Closed".
    void ShowInterstitial(const std::string& key_ad, std::function<void(bool)> onSuccess) override;
    // The game stays stopped from "Opened" until "Closed"; an error wins over a reward.
    void ShowRewarded(const std::string& key_ad,
                      std::function<void(Ads::Rewarded::Result)> onShown) override;
    // The portal shows no banner.
    void SetBanner(bool) override {}

private:
    engine::Routine WaitForSdk();
};

class YandexGames_LangDefinerService : public LangDefinerService {
public:
    bool supported() const override;
    // Completes once the page has reported its SDK ready, with the language it sent before.
    void Initialize() override;
    Language GetLanguage() override { return _browserLanguage; }

    // Exact codes: "ru" and "tr"; everything else is English.
    static Language LanguageOfCode(std::string_view code);

private:
    engine::Routine WaitForSdk();
    Language _browserLanguage = Language::EN;
};

class YandexGames_ReviewService : public ReviewService {
public:
    bool supported() const override;
    void Initialize() override { InitCompleted(); }
    // The game stays stopped while the dialog is open.
    void Request(std::function<void()> onOpened, std::function<void()> onClosed) override;
};

class YandexGames_SaveService : public SaveService {
public:
    static constexpr double kPollSeconds = 0.1;

    bool supported() const override;
    // Waits for the player (checking every 0.1 s of real time), asks the page once for the
    // stored text and completes when it arrives.
    void Initialize() override;
    std::string GetData() override { return _savesData.value_or(""); }
    void Commit(const std::string& data, Completion onCommited) override;

    const std::optional<std::string>& savesData() const { return _savesData; }

private:
    engine::Routine RequestWhenPlayerReady();
    std::optional<std::string> _savesData;
};

}  // namespace Vorn::YandexGames
