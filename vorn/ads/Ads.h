#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "vorn/core/Manager.h"

namespace Vorn {

class AdService;

// Ad keys name the place in the game that asks for an ad; the game defines none yet.
struct Key_Ad {};

// The ad manager: the skip switch, the saved ads flag and the interstitial cooldown decide
// what reaches the chosen ad service; outcomes go to the caller and to the static events.
class Ads : public Manager {
public:
    static constexpr const char* kSkipAdsKey = "skipAds";

    struct Interstitial {
        enum class Result : int32_t { Success = 0, Cooldown = 1, NoAds = 2, NotAvailable = 3 };
        using OnShown = std::function<void(Result)>;

        static inline engine::Event<std::string, Result> onShown;

        // The cooldown has run out (strictly below zero).
        static bool now();
        static void Show(const std::string& key_ad, bool ignoreCooldown, OnShown onShown = nullptr);
        // The latest interstitial handed to the service, while the service has not answered it
        // (an ad is about to start, or showing): a number of its own for each request; 0 when
        // none waits.
        static uint64_t pending() { return pending_; }

    private:
        friend class Ads;
        static inline uint64_t pending_ = 0;
        static inline uint64_t requests_ = 0;
    };

    struct Rewarded {
        enum class Result : int32_t { Success = 0, NotRewarded = 1, NotAvailable = 2 };
        using OnShown = std::function<void(Result)>;

        static inline engine::Event<std::string, Result> onShown;

        static void Show(const std::string& key_ad, bool resetCooldown, OnShown onShown = nullptr);
        // Whether a rewarded ad can be offered here: the chosen service shows ads (or ads are
        // skipped, and the reward comes without one). A button that offers one shows only then.
        static bool available();
    };

    struct Banner {
        // The service is told to show the banner only while ads are enabled.
        static void Set(bool show);
    };

    float _interstitialCooldown = 63;
    float _currentInterstitialCooldown = 0;

    static Ads* instance;
    static AdService* service();
    static float interstitialCooldown();
    static bool skipAds();
    static void skipAds(bool value);

    std::string managerName() const override { return "Vorn Ads"; }

    static void ResetForTests();

protected:
    void OnInitialized() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine SubscribeForEnableAds();
    void OnAdsEnabledChanged();
    static Ads& Require();

    bool subscribedToAds_ = false;
};

// A platform back-end of the ad manager. Each request is answered once, now or later.
class AdService : public Service {
public:
    virtual void ShowInterstitial(const std::string& key_ad,
                                  std::function<void(bool)> onSuccess) = 0;
    virtual void ShowRewarded(const std::string& key_ad,
                              std::function<void(Ads::Rewarded::Result)> onShown) = 0;
    virtual void SetBanner(bool show) = 0;
    // False for a service that stands in where no ad can be shown.
    virtual bool showsAds() const { return true; }
};

// Where no ad service can show an ad (a desktop release): every ad fails at once, and nothing
// offers one (Ads::Rewarded::available() is false).
class NoAds_AdService : public AdService {
public:
    bool supported() const override { return true; }
    void Initialize() override { InitCompleted(); }
    void ShowInterstitial(const std::string&, std::function<void(bool)> onSuccess) override {
        if (onSuccess) onSuccess(false);
    }
    void ShowRewarded(const std::string&,
                      std::function<void(Ads::Rewarded::Result)> onShown) override {
        if (onShown) onShown(Ads::Rewarded::Result::NotAvailable);
    }
    void SetBanner(bool) override {}
    bool showsAds() const override { return false; }
};

}  // namespace Vorn
