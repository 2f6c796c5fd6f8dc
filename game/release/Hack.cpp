#include "game/release/Hack.h"

#include "engine/core/Engine.h"
#include "engine/core/Invariant.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "vorn/ads/Ads.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {
namespace {

bool AdsShown() {
    return Vorn::Saves::Bool[Vorn::Key_Save::ads_enabled].Value() && !Hack::release();
}

// Removal also runs when destroyed, possibly after the store was reset.
template <typename T>
void Listen(T* info, void (T::*update)(), bool on) {
    if (!Vorn::Saves::Bool.Contains(Vorn::Key_Save::ads_enabled)) return;
    auto& changed = Vorn::Saves::Bool[Vorn::Key_Save::ads_enabled].onChanged;
    if (on)
        changed.Add(info, update);
    else
        changed.Remove(info, update);
}

}  // namespace

void Hack::SetRelease() {
    engine::Prefs().SetInt(kReleasedKey, 1);
}

void Hack::Initialize() {
    if (engine::Prefs().GetInt(kReleasedKey, 0) == 1 || alwaysRelease) {
        release_ = true;
        InitCompleted();
        return;
    }
    StartRoutine(WaitForPrice());
}

engine::Routine Hack::WaitForPrice() {
    // No source set: the price can be read at once. The condition captures only `this`: with a
    // Handle captured in this co_await expression, g++ 12 code freed it twice (seen under ASan).
    if (_priceSource.Get())
        co_await engine::WaitUntil([this] {
            auto* s = _priceSource.Get();
            return s && s->initialized();
        });
    release_ = priceIsRelease();
    InitCompleted();
}

bool Hack::PriceIsRelease(const std::optional<std::string>& price, int32_t hackPrice, bool log) {
    auto info = [log](const std::string& line) {
        if (log) engine::Log::Info(line);
    };
    info("Price = " + price.value_or(""));
    if (!price || price->empty()) {
        info("Price is empty");
        return false;
    }
    // Only the leading digits count: "149 ₽" gives 149, "1,99" gives 1.
    size_t digits = 0;
    while (digits < price->size() && (*price)[digits] >= '0' && (*price)[digits] <= '9') ++digits;
    std::string piece = price->substr(0, digits);
    info("Splitted Price = " + piece);
    auto number = engine::Invariant::ParseInt32(piece);
    if (!number) {
        // No leading number, or one beyond 32 bits: no release mode.
        info("Price has no leading whole number");
        return false;
    }
    info("Parsed int = " + engine::Invariant::FormatInt(*number));
    return *number >= hackPrice;
}

void AdWarning_Info::Subscribe() {
    Listen(this, &AdWarning_Info::UpdateValue, true);
}

void AdWarning_Info::Unsubscribe() {
    Listen(this, &AdWarning_Info::UpdateValue, false);
}

void AdWarning_Info::UpdateValue() {
    if (auto* w = _warning.Get()) w->SetActive(AdsShown());
}

void AdComing_Notice::OnEnabled() {
    request_ = 0;
    pendingFor_ = 0;
    if (auto* n = notice.Get()) n->SetActive(false);
}

void AdComing_Notice::OnFrame() {
    const uint64_t pending = Vorn::Ads::Interstitial::pending();
    if (pending != request_) pendingFor_ = 0;  // a new request shows the notice afresh
    request_ = pending;
    if (pending) pendingFor_ += float(GetEngine().Time().unscaledDeltaTime);
    const bool show = pending && pendingFor_ <= maxSeconds;
    if (auto* n = notice.Get())
        if (n->ActiveSelf() != show) n->SetActive(show);
}

void HackedAdIcon_Info::Subscribe() {
    Listen(this, &HackedAdIcon_Info::UpdateValue, true);
}

void HackedAdIcon_Info::Unsubscribe() {
    Listen(this, &HackedAdIcon_Info::UpdateValue, false);
}

void HackedAdIcon_Info::UpdateValue() {
    Object().SetActive(AdsShown());
}

}  // namespace game
