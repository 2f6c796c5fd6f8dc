/*
 * Decides whether an ad request reaches the ad service and passes the outcome back. Interstitials
 * go through the skip switch, the saved ads flag and the cooldown, in that order; rewarded ads
 * check neither the flag nor the cooldown. A request that is not skipped needs an initialised
 * manager, or Require throws. Service replies find the manager through the static instance, which
 * may have been cleared by then. A shown interstitial restarts the cooldown, as does a granted
 * reward when its caller asked for that.
 */
#include "vorn/ads/Ads.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/platform/PrefsStore.h"
#include "vorn/core/Core.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace Vorn {
namespace {

bool AdsEnabled() {
    return Saves::Bool[Key_Save::ads_enabled].Value();
}

}  // namespace

Ads* Ads::instance = nullptr;

Ads& Ads::Require() {
    if (!instance)
        throw engine::InvalidOperationError(Core::Prefix("Vorn Ads") +
                                            "Ad request before the manager is initialised.");
    return *instance;
}

// Null without a manager and also when the chosen service is not an AdService.
AdService* Ads::service() {
    return instance ? dynamic_cast<AdService*>(instance->supportedService()) : nullptr;
}

float Ads::interstitialCooldown() {
    return Require()._interstitialCooldown;
}

bool Ads::skipAds() {
    return engine::Prefs().GetInt(kSkipAdsKey, 0) == 1;
}

void Ads::skipAds(bool value) {
    engine::Prefs().SetInt(kSkipAdsKey, value ? 1 : 0);
    // The two settings move in opposite directions: skipping clears ads_enabled, and ending the
    // skip sets it, whatever it held before.
    Saves::Bool[Key_Save::ads_enabled].Value(!value);
    Saves::Commit();
}

bool Ads::Interstitial::now() {
    return Require()._currentInterstitialCooldown < 0;
}

void Ads::Interstitial::Show(const std::string& key_ad, bool ignoreCooldown, OnShown callback) {
    // A skipped request reports Success to its caller without raising onShown, and works even
    // before a manager exists.
    if (skipAds()) {
        if (callback) callback(Result::Success);
        return;
    }
    Ads& ads = Require();
    ads.Log("Request interstitial ad. Ad key: " + key_ad);
    if (!AdsEnabled()) {
        ads.Log("Ads are disabled. Interstitial rejected. Ad key: " + key_ad);
        if (callback) callback(Result::NoAds);
        onShown.Invoke(key_ad, Result::NoAds);
        return;
    }
    if (now() || ignoreCooldown) {
        AdService* s = service();
        if (!s)
            throw engine::InvalidOperationError(Core::Prefix(ads.managerName()) + "No ad service.");
        // Recorded before the call because the service may answer inside it; set afterwards, an
        // answered request would stay pending.
        const uint64_t request = pending_ = ++requests_;
        s->ShowInterstitial(key_ad, [key_ad, callback, request](bool shown) {
            // With requests 1 and 2 outstanding, a late answer to 1 leaves pending_ at 2, and the
            // answer to 2 clears it.
            if (pending_ == request) pending_ = 0;
            Result result = shown ? Result::Success : Result::NotAvailable;
            if (callback) callback(result);
            onShown.Invoke(key_ad, result);
            // The manager may be gone by the time a late reply comes.
            if (!instance) return;
            if (shown) {
                instance->Log("On interstitial shown. Ad key: " + key_ad);
                instance->_currentInterstitialCooldown = instance->_interstitialCooldown;
            } else {
                instance->Log("On interstitial failed. Ad key: " + key_ad);
            }
        });
        return;
    }
    ads.Log("Cooldown is not finished. Ad key: " + key_ad);
    if (callback) callback(Result::Cooldown);
    onShown.Invoke(key_ad, Result::Cooldown);
}

bool Ads::Rewarded::available() {
    if (skipAds()) return true;
    const AdService* s = service();
    return s && s->showsAds();
}

void Ads::Rewarded::Show(const std::string& key_ad, bool resetCooldown, OnShown callback) {
    if (skipAds()) {
        if (callback) callback(Result::Success);
        return;
    }
    Ads& ads = Require();
    ads.Log("Request rewarded ad. Ad key: " + key_ad);
    AdService* s = service();
    if (!s) throw engine::InvalidOperationError(Core::Prefix(ads.managerName()) + "No ad service.");
    s->ShowRewarded(key_ad, [key_ad, resetCooldown, callback](Result result) {
        if (callback) callback(result);
        onShown.Invoke(key_ad, result);
        if (!instance) return;
        if (result != Result::Success) {
            instance->Log("On not rewarded. Ad key: " + key_ad);
            return;
        }
        instance->Log("On rewarded. Ad key: " + key_ad);
        if (resetCooldown) instance->_currentInterstitialCooldown = instance->_interstitialCooldown;
    });
}

void Ads::Banner::Set(bool show) {
    Require();
    if (AdService* s = service()) s->SetBanner(show && AdsEnabled());
}

void Ads::OnInitialized() {
    instance = this;
    _currentInterstitialCooldown = _interstitialCooldown;
    Log(Core::Message::Initialized(managerName()));
    StartRoutine(SubscribeForEnableAds());
}

void Ads::OnFrame() {
    // With the default 63 and frames of 0.5 s, 126 frames bring this to exactly 0, which still
    // blocks; the next gives -0.5, which lets an interstitial through.
    if (instance == this) _currentInterstitialCooldown -= engine::Time::unscaledDeltaTime();
}

engine::Routine Ads::SubscribeForEnableAds() {
    // The saved item is used only once the saves are ready. Until then subscribedToAds_ stays
    // false, so OnDestroyed has nothing to remove.
    co_await engine::WaitUntil([] { return Saves::Initialized(); });
    Saves::Bool[Key_Save::ads_enabled].onChanged.Add(this, &Ads::OnAdsEnabledChanged);
    subscribedToAds_ = true;
}

void Ads::OnAdsEnabledChanged() {
    // Turning ads on again shows no banner by itself; that takes a new Banner::Set(true).
    if (!AdsEnabled()) Banner::Set(false);
}

void Ads::OnDestroyed() {
    // The saved item lives on; it must not call into a freed manager.
    if (subscribedToAds_ && Saves::Bool.Contains(Key_Save::ads_enabled))
        Saves::Bool[Key_Save::ads_enabled].onChanged.Remove(this, &Ads::OnAdsEnabledChanged);
    // A manager that has been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

void Ads::ResetForTests() {
    instance = nullptr;
    Interstitial::pending_ = 0;
    Interstitial::requests_ = 0;
    Interstitial::onShown.Clear();
    Rewarded::onShown.Clear();
}

}  // namespace Vorn
