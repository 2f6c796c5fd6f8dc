/*
 * Plays the part of an ad network with two panels in the scene. A request opens its panel and
 * binds one outcome to each button; the click hides the panel and sends that outcome back through
 * the callback given by Ads. The test window at the end starts such requests through Ads, so they
 * pass the same switch and cooldown checks as requests from the game.
 */
#include "vorn/ads/Test_AdService.h"

#include "engine/core/Log.h"
#include "vorn/core/Core.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace Vorn {
namespace {

// Replaces every click handler of the button with one that hides the panel and answers.
void Answer(engine::Button* button, engine::Handle<engine::SceneObject> panel,
            std::function<void()> reply) {
    // Handlers of an earlier request must go first, or one click would answer both requests.
    button->onClick.Clear();
    button->onClick.Add(button, "answer", [panel, reply] {
        // The panel is looked up again at the click, since it may be gone by then. It is hidden
        // before the reply runs, so a reply that opens it again is not undone.
        if (auto* p = panel.Get()) p->SetActive(false);
        reply();
    });
}

}  // namespace

void Test_AdService::ShowInterstitial(const std::string&, std::function<void(bool)> onSuccess) {
    auto* panel = _interPanel.Get();
    auto* close = _closeInterButton.Get();
    auto* error = _errorInterButton.Get();
    if (!panel || !close || !error) {
        // Without its panel nobody could answer; the request fails rather than hanging.
        engine::Log::Error("Test_AdService: no interstitial panel in this scene.");
        if (onSuccess) onSuccess(false);
        return;
    }
    panel->SetActive(true);
    Answer(close, _interPanel, [onSuccess] {
        if (onSuccess) onSuccess(true);
    });
    Answer(error, _interPanel, [onSuccess] {
        if (onSuccess) onSuccess(false);
    });
}

void Test_AdService::ShowRewarded(const std::string&,
                                  std::function<void(Ads::Rewarded::Result)> onShown) {
    using R = Ads::Rewarded::Result;
    auto* panel = _rewardPanel.Get();
    auto* accept = _acceptRewardButton.Get();
    auto* notRewarded = _notRewardedButton.Get();
    auto* error = _errorRewardedButton.Get();
    // One missing button is enough to refuse, because its outcome could not be chosen.
    if (!panel || !accept || !notRewarded || !error) {
        engine::Log::Error("Test_AdService: no rewarded panel in this scene.");
        if (onShown) onShown(R::NotAvailable);
        return;
    }
    panel->SetActive(true);
    // Builds a click handler for one outcome. Each handler holds its own copy of onShown, which
    // must outlive this call.
    auto reply = [onShown](R r) {
        return [onShown, r] {
            if (onShown) onShown(r);
        };
    };
    Answer(accept, _rewardPanel, reply(R::Success));
    Answer(notRewarded, _rewardPanel, reply(R::NotRewarded));
    Answer(error, _rewardPanel, reply(R::NotAvailable));
}

void Test_AdService::SetBanner(bool show) {
    Core::LogEditor(show ? "Show banner." : "Hide banner.");
}

void AdsTestWindow::OnFirstFrame() {
    // Either button may be absent from the window. The false argument means that the cooldown
    // applies to this button as well.
    if (auto* b = _interstitialButton.Get())
        b->onClick.Add(this, "interstitial",
                       [] { Ads::Interstitial::Show(kAdKey, false, nullptr); });
    if (auto* b = _rewardedButton.Get())
        b->onClick.Add(this, "rewarded", [] {
            Ads::Rewarded::Show(kAdKey, false, [](Ads::Rewarded::Result result) {
                if (result != Ads::Rewarded::Result::Success) return;
                auto& test = Saves::Int[Key_Save::test_count];
                // Adds the reward only on Success, so a count of 4 becomes 7. With the skip switch
                // on, Success comes without any ad.
                test.Value(test.Value() + kReward);
            });
        });
}

void AdsTestWindow::OnDestroyed() {
    // The handlers were added with this window as receiver, so this removes them and leaves those
    // of others.
    if (auto* b = _interstitialButton.Get()) b->onClick.RemoveReceiver(this);
    if (auto* b = _rewardedButton.Get()) b->onClick.RemoveReceiver(this);
}

}  // namespace Vorn
