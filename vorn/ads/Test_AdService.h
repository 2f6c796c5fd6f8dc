#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "vorn/ads/Ads.h"

namespace Vorn {

// Imitates ads for development: an interstitial panel and a rewarded panel whose buttons give
// each outcome. Only the latest request of each kind is answered by the buttons.
class Test_AdService : public AdService {
public:
    bool _useInBuild = false;

    engine::Handle<engine::SceneObject> _rewardPanel;
    engine::Handle<engine::Button> _acceptRewardButton;
    engine::Handle<engine::Button> _notRewardedButton;
    engine::Handle<engine::Button> _errorRewardedButton;

    engine::Handle<engine::SceneObject> _interPanel;
    engine::Handle<engine::Button> _closeInterButton;
    engine::Handle<engine::Button> _errorInterButton;

    bool supported() const override { return _useInBuild; }
    void Initialize() override { InitCompleted(); }
    void ShowInterstitial(const std::string& key_ad, std::function<void(bool)> onSuccess) override;
    void ShowRewarded(const std::string& key_ad,
                      std::function<void(Ads::Rewarded::Result)> onShown) override;
    void SetBanner(bool show) override;
};

// A development window with one button per ad kind.
class AdsTestWindow : public engine::Component {
public:
    static constexpr const char* kAdKey = "none";
    static constexpr int32_t kReward = 3;

    engine::Handle<engine::Button> _interstitialButton;
    engine::Handle<engine::Button> _rewardedButton;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace Vorn
