/*
 * Turns time away into money the player can collect. OfflineClock takes the first time
 * announcement it hears as the absence and leaves it in a static; OfflineEarnings::Initialize
 * takes it once and prices it with the saved income rate. The result joins the pending sum, which
 * lives in the save, and Show draws the window from there. Collect and CollectDouble both end in
 * Pay, which moves the sum to MoneyController. Meanwhile OnEarned and OnFrame sample what play
 * brings in and update the rate for the next absence.
 */
#include "game/economy/OfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyController.h"
#include "game/keys/Key_GameSave.h"
#include "vorn/ads/Ads.h"
#include "vorn/saves/Saves.h"
#include "vorn/time/Repeater.h"

namespace game {

using Vorn::Saves;

std::optional<double> OfflineClock::away_;
OfflineEarnings* OfflineEarnings::instance = nullptr;

namespace {

constexpr int32_t kMaxMoney = std::numeric_limits<int32_t>::max();
// A rate above this comes from a broken save, not from play.
constexpr float kMaxIncomeRate = 1e6f;
// Game seconds between two updates of the recent income.
constexpr double kSampleSeconds = 10;

std::optional<engine::DateTime> SeenTime() {
    if (!Saves::String.Contains(Key_GameSave::seenTime)) return std::nullopt;
    return engine::ParseDateTimeInvariant(Saves::String[Key_GameSave::seenTime].Value());
}

}  // namespace

// ---- OfflineClock ----------------------------------------------------------------------------

std::optional<double> OfflineClock::TakeAwaySeconds() {
    // Emptied on the first take, so initialising the game scene again does not pay the same
    // absence twice.
    auto away = away_;
    away_.reset();
    return away;
}

void OfflineClock::OnCreated() {
    Vorn::RealTime::onTimePassed.Add(this, &OfflineClock::OnTimePassed);
}

void OfflineClock::OnDestroyed() {
    Vorn::RealTime::onTimePassed.Remove(this, &OfflineClock::OnTimePassed);
}

void OfflineClock::OnTimePassed(float time) {
    const engine::DateTime now = engine::GetClock().UtcNow();
    auto seen = SeenTime();
    if (!booted_) {
        // The first announcement is the absence. Time before the latest moment seen was
        // counted already, whatever the clock says now.
        booted_ = true;
        if (seen && now < *seen) {
            // Seen by a clock that was ahead: kept, it would swallow every absence until the
            // true time caught up with it (for ever, from a clock once set to 9999).
            engine::Log::Info("OfflineClock: the latest time seen, " +
                              engine::FormatDateTimeInvariant(*seen) +
                              ", is ahead of the clock; counting it as now.");
            seen = now;
        }
        double away = time;
        // The shorter span wins: 3600 s announced but the latest moment seen 600 s ago gives 600.
        // A seen time moved back to now gives 0.
        if (seen) away = std::min(away, std::max(0.0, engine::SecondsBetween(*seen, now)));
        away_ = std::max(0.0, away) + std::max(0.0, extraAwaySeconds);
    }
    // After the first announcement the saved time only moves forward: while the clock runs behind
    // it, it stays as it is.
    if (Saves::String.Contains(Key_GameSave::seenTime) && (!seen || *seen <= now))
        Saves::String[Key_GameSave::seenTime].Value(engine::FormatDateTimeInvariant(now));
}

// ---- OfflineEarnings -------------------------------------------------------------------------

int32_t OfflineEarnings::Earned(const EconomySO& economy, float incomePerSecond,
                                double awaySeconds) {
    // Written as negations so that a NaN on either side also earns nothing.
    if (!(awaySeconds >= economy.offlineMinSeconds) || !(incomePerSecond > 0)) return 0;
    const double seconds = std::min(awaySeconds, double(economy.offlineCapSeconds));
    // At 10 a second, a share of 0.5 and a cap of 3600 s, 7200 s away earn 10 * 0.5 * 3600 =
    // 18000.
    const double amount =
        std::floor(double(incomePerSecond) * double(economy.offlineIncomeShare) * seconds);
    return int32_t(std::clamp(amount, 0.0, double(kMaxMoney)));
}

void OfflineEarnings::Initialize() {
    instance = this;
    MoneyController::onEarned.Add(this, &OfflineEarnings::OnEarned);
    if (Saves::Float.Contains(Key_GameSave::incomeRate)) {
        const float saved = Saves::Float[Key_GameSave::incomeRate].Value();
        // The clamp would let a NaN through, hence the finite check; a NaN also differs from
        // itself, so the comparison below catches it and the save is corrected.
        rate_ = std::isfinite(saved) ? std::clamp(saved, 0.0f, kMaxIncomeRate) : 0.0f;
        if (rate_ != saved) {
            engine::Log::Error("OfflineEarnings: the saved income rate is outside 0.." +
                               std::to_string(int(kMaxIncomeRate)) + "; using " +
                               std::to_string(rate_) + ".");
            Saves::Float[Key_GameSave::incomeRate].Value(rate_);
        }
    }
    int32_t pending = 0;
    if (Saves::Int.Contains(Key_GameSave::offlinePending)) {
        pending = Saves::Int[Key_GameSave::offlinePending].Value();
        if (pending < 0) {
            engine::Log::Error("OfflineEarnings: the saved pending sum " + std::to_string(pending) +
                               " is below 0; using 0.");
            SavePending(pending = 0);
        }
    }
    const auto away = OfflineClock::TakeAwaySeconds();
    if (economy && away) {
        const int32_t earned = Earned(*economy, rate_, *away);
        // Absences add up while the window is not taken, up to one cap's worth, but what was
        // already promised is never taken back.
        const int64_t cap = Earned(*economy, rate_, economy->offlineCapSeconds);
        // With 900 pending, 300 earned and a cap of 1000 the total is 1000; with 1500 pending from
        // a better rate it stays 1500. The sum is taken in 64 bits because adding two int32 values
        // can overflow.
        const int64_t total =
            std::max<int64_t>(pending, std::min<int64_t>(int64_t(pending) + earned, cap));
        if (total != pending) SavePending(pending = int32_t(total));
    }
    Show();
}

void OfflineEarnings::OnDestroyed() {
    MoneyController::onEarned.Remove(this, &OfflineEarnings::OnEarned);
    if (instance == this) instance = nullptr;
}

int32_t OfflineEarnings::Pending() const {
    return Saves::Int.Contains(Key_GameSave::offlinePending)
               ? Saves::Int[Key_GameSave::offlinePending].Value()
               : 0;
}

void OfflineEarnings::SavePending(int32_t amount) {
    if (Saves::Int.Contains(Key_GameSave::offlinePending))
        Saves::Int[Key_GameSave::offlinePending].Value(amount);
}

void OfflineEarnings::Show() {
    const int32_t pending = Pending();
    if (amountText) amountText->text("+" + MoneyController::FormatMoney(pending));
    if (window) window->SetActive(pending > 0);
    const bool offer = showRewarded || Vorn::Ads::Rewarded::available();
    if (doubleButton) doubleButton->SetActive(offer);
    if (collectButton) {
        // Remembered before the first move; read later, it could be the centred place and the way
        // back would be lost.
        if (!collectPlace_) collectPlace_ = collectButton->anchoredPosition();
        collectButton->anchoredPosition(offer ? *collectPlace_ : engine::Vec2{0, collectPlace_->y});
    }
}

// Pay's own AddMoney raises onEarned too; if counted, a collected sum would raise the rate and
// with it the pay for the next absence.
void OfflineEarnings::OnEarned(int32_t amount) {
    if (!paying_ && amount > 0) sampleMoney_ += amount;
}

void OfflineEarnings::OnFrame() {
    sampleSeconds_ += GetEngine().Time().deltaTime;
    if (sampleSeconds_ < kSampleSeconds) return;
    // An average over the recent window: each sample moves the rate by its share of it.
    const double window = economy ? std::max(1.0f, economy->incomeWindowSeconds) : 300.0;
    // With a 300 s window a 10 s sample weighs 1/30: a rate of 6 and a sample of 36 give 7.
    const double weight = std::min(1.0, sampleSeconds_ / window);
    const double sample = double(sampleMoney_) / sampleSeconds_;
    rate_ = float(std::clamp(rate_ + (sample - rate_) * weight, 0.0, double(kMaxIncomeRate)));
    sampleSeconds_ = 0;
    sampleMoney_ = 0;
    if (Saves::Float.Contains(Key_GameSave::incomeRate))
        Saves::Float[Key_GameSave::incomeRate].Value(rate_);
}

void OfflineEarnings::Pay(int64_t amount) {
    if (amount <= 0) return;
    // The sum leaves the save as it reaches the money: one commit holds both or neither.
    SavePending(0);
    paying_ = true;
    // A doubled sum can pass the int32 range: 1,500,000,000 twice is cut to 2,147,483,647 here.
    if (MoneyController::instance)
        MoneyController::instance->AddMoney(int32_t(std::min<int64_t>(amount, kMaxMoney)));
    paying_ = false;
    Show();
    if (Saves::Initialized()) Saves::Commit();
}

void OfflineEarnings::Collect() {
    // The ad's reply doubles what is pending at that moment, so a single collect meanwhile would
    // leave it nothing.
    if (adOpen_) return;
    Pay(Pending());
}

void OfflineEarnings::CollectDouble() {
    if (adOpen_ || Pending() <= 0) return;
    // Set before the ad is asked for, because a reply may come within the call; set afterwards, it
    // would undo the reply's clearing and block both ways to collect.
    adOpen_ = true;
    engine::Handle<OfflineEarnings> self(this);
    auto reply = [self](bool rewarded) {
        OfflineEarnings* me = self.Get();
        if (!me) return;
        me->adOpen_ = false;
        // Without the ad's reward the window stays, and the single sum can still be taken.
        if (rewarded) me->Pay(int64_t(me->Pending()) * 2);
    };
    if (showRewarded) {
        showRewarded(reply);
        return;
    }
    if (!Vorn::Ads::instance && !Vorn::Ads::skipAds()) {
        reply(false);
        return;
    }
    try {
        Vorn::Ads::Rewarded::Show("offline_double", false, [reply](Vorn::Ads::Rewarded::Result r) {
            reply(r == Vorn::Ads::Rewarded::Result::Success);
        });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OfflineEarnings: no rewarded ad: ") + e.what());
        // Clears adOpen_, without which neither way to collect would work again.
        reply(false);
    }
}

}  // namespace game
