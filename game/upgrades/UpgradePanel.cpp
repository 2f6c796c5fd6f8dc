/*
 * Turns upgrade entries into rows of a shop panel, sells their levels, and animates the window and
 * the badge around them. The manager creates a row per entry; the row fills its labels and sets up
 * its buy button, and both then listen to the same parameter key. A purchase runs from the
 * button's click through GlobalParametersContext, whose upgrade event brings row and button up to
 * date. Level and price state is looked up by key in that shared context, so the rows hold copies
 * only for display and for the payment.
 */
#include "game/upgrades/UpgradePanel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Invariant.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/UnitData.h"
#include "game/economy/BuyFeedback.h"
#include "game/economy/MoneyController.h"
#include "game/economy/WaveManager.h"
#include "game/keys/Key_Upgrade.h"
#include "game/settings/GameSounds.h"
#include "game/ui/LocalText.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/upgrades/UpgradesContext.h"
#include "vorn/localization/Localization.h"
#include "vorn/localization/LocalizedString.h"
#include "vorn/sound/Sound.h"

namespace game {

using Ctx = GlobalParametersContext;

void UpgradesManager::Initialize(const UpgradesContext& data) {
    for (const UpgradeEntryData* entry : data.GetUpgrades()) {
        auto& row = GetEngine().Instantiate(rowTemplate, {}, &Object());
        // The parameter's key makes the row's object name distinct; an entry without a parameter
        // keeps the template's name.
        if (entry->parameter) row.Name(row.Name() + "_" + entry->parameter->key);
        if (auto* view = row.GetComponent<UpgradeView>()) {
            // Must be set before Initialize, which ends in Refresh and reads the wave interval
            // from here.
            view->waveManager = waveManager;
            view->Initialize(*entry);
        }
    }
}

std::string UpgradeEffect::Number(float value, bool sign) {
    std::string text = engine::Invariant::FormatFixed(value, 2, 7);
    // A tiny negative such as -0.001 rounds to "-0"; it is shown as a plain "0", and since the
    // value is below zero it gets no plus either.
    if (text == "-0") text = "0";
    return sign && value >= 0 ? "+" + text : text;
}

std::string UpgradeEffect::Value(const Parameter& p, float waveInterval) {
    const auto& values = *p.values;
    if (values.empty()) return "";
    // The level must index into values. Reading level + 1 below is guarded by AtLastLevel, so the
    // last level shows a single value without an arrow.
    const size_t level = size_t(p.level);
    const bool last = p.AtLastLevel();
    if (p.key == Key_Upgrade::spawnRate) {
        // Each level takes its value off the interval.
        const std::string now = Number(waveInterval, false);
        // With an interval of 18.5 and a next value of 0.5 this gives "18.5 → 18".
        return last ? now : now + " → " + Number(waveInterval - values[level + 1], false);
    }
    // Speed adds to the walk every unit starts with: a share of it reads better than a
    // number of world units a second.
    auto text = [&p](float value) {
        if (p.key != Key_Upgrade::speed) return Number(value, true);
        // The magnitude is formatted without a sign, because the sign is put in front of the
        // filled pattern below. A value of a quarter of the base speed reads "+25%", its negative
        // "-25%".
        const std::string percent =
            Number(std::round(std::fabs(value) / UnitData::kBaseMoveSpeed * 100), false);
        return (value < 0 ? "-" : "+") + FillIn(LocalText("percent", "{n}%"), {{"n", percent}});
    };
    const std::string now = text(values[level]);
    return last ? now : now + " → " + text(values[level + 1]);
}

std::string UpgradeEffect::Level(std::string pattern, const Parameter& p) {
    // The two placeholders are filled one after the other: "{level}/{max}" at level 2 with last
    // level 5 becomes "2/{max}", then "2/5".
    pattern = Fill(std::move(pattern), "level", engine::Invariant::FormatInt(p.level));
    return Fill(std::move(pattern), "max", engine::Invariant::FormatInt(p.LastLevel()));
}

std::string UpgradeEffect::Fill(std::string pattern, const std::string& name,
                                const std::string& value) {
    return FillIn(std::move(pattern), {{name.c_str(), value}});
}

namespace {

// The text of a key in the current language, or nothing when the texts do not hold it.
std::string TextOf(const std::string& key) {
    if (!Vorn::Localization::instance || key.empty()) return "";
    // A failed lookup must not break the panel: it is logged and becomes an empty string, which
    // callers treat as "no text" and answer with a blank or a fallback.
    try {
        return Vorn::Localization::GetString(key);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Upgrade row: ") + e.what());
        return "";
    }
}

// Reuses a LocalizedString already on the label, so setting up the same label again changes its
// key rather than adding a second component.
void Localize(engine::Text* label, const std::string& key) {
    if (!label) return;
    auto* localized = label->Object().GetComponent<Vorn::LocalizedString>();
    if (!localized) localized = &label->Object().AddComponent<Vorn::LocalizedString>();
    localized->SetKey(key, false);
}

}  // namespace

void UpgradeView::Initialize(const UpgradeEntryData& data) {
    // Only the address is kept, so the entry must stay alive and in place as long as the row does;
    // Refresh reads its name again.
    upgradeEntryData = &data;
    parameterKey = data.parameter ? data.parameter->key : std::string();
    // The name cell is a text key; without the languages the key itself is shown.
    if (nameText) nameText->text(data.Name);
    if (Vorn::Localization::instance) {
        Localize(nameText, data.Name);
        Localize(descriptionText, data.Name + "_desc");
    }
    if (image && !data.Image.empty()) image->sprite({data.Image});
    if (upgradeButton) upgradeButton->Initialize(parameterKey);
    // The flag keeps a repeated Initialize from adding the row's handlers twice, and tells
    // OnDestroyed whether there is anything to remove.
    if (!subscribed_) {
        subscribed_ = true;
        Ctx::SubscribeOnUpgrade(parameterKey, this, &UpgradeView::OnUpgrade);
        Vorn::Localization::onChangeLanguage.Add(this, &UpgradeView::Refresh);
    }
    Refresh();
}

// The events outlive the row, so its handlers have to go with it. parameterKey must still be the
// key used when subscribing, or the upgrade handler would stay behind.
void UpgradeView::OnDestroyed() {
    if (!subscribed_) return;
    Ctx::UnsubscribeOnUpgrade(parameterKey, this, &UpgradeView::OnUpgrade);
    Vorn::Localization::onChangeLanguage.Remove(this, &UpgradeView::Refresh);
}

void UpgradeView::Refresh() {
    if (upgradeButton) upgradeButton->UpdateText();
    // Without a context or a known parameter p is null, and the level and effect labels are
    // blanked below instead of keeping old text.
    const Parameter* p = Ctx::instance ? Ctx::instance->GetParameter(parameterKey) : nullptr;
    if (levelText)
        levelText->text(!p                 ? ""
                        : p->AtLastLevel() ? TextOf("max")
                                           : UpgradeEffect::Level(TextOf("upgrade_level"), *p));
    if (effectText && upgradeEntryData) {
        // The 0 used without a wave manager is never displayed: the condition below leaves the
        // spawnRate effect blank in that case, and other parameters ignore the interval.
        const float interval = waveManager ? waveManager->maxWaveTimer : 0;
        const std::string pattern = TextOf(upgradeEntryData->Name + "_effect");
        effectText->text(
            p && !pattern.empty() && (waveManager || p->key != Key_Upgrade::spawnRate)
                ? UpgradeEffect::Fill(pattern, "value", UpgradeEffect::Value(*p, interval))
                : "");
    }
}

void UpgradeBuyButton::Initialize(const std::string& name) {
    parameterKey = name;
    price = Ctx::GetParameterCost(name);
    UpdateText();
    Ctx::SubscribeOnUpgrade(name, this, &UpgradeBuyButton::Parameter_OnUpgrade);
    // A row whose parameter is unknown has nothing to buy, and its price of -1 must never pay.
    if (!Ctx::instance || !Ctx::instance->GetParameter(name)) button()->interactable(false);
    if (auto* look = Object().GetComponent<BuyFeedback>()) {
        // The state is computed on every call rather than stored, so it follows the balance and
        // the current price. A negative price counts as Done, like the last level.
        look->state = [this] {
            using State = BuyFeedback::State;
            if (AtMax() || price < 0) return State::Done;
            return MoneyController::instance && MoneyController::instance->CanBuy(price)
                       ? State::Affordable
                       : State::Unaffordable;
        };
        look->UpdateLook();
    }
}

void UpgradeBuyButton::OnDestroyed() {
    Ctx::UnsubscribeOnUpgrade(parameterKey, this, &UpgradeBuyButton::Parameter_OnUpgrade);
    ButtonHandler::OnDestroyed();
}

bool UpgradeBuyButton::AtMax() const {
    // An unknown parameter is not "at max", which is why callers that buy or colour the button
    // also test for a negative price.
    const Parameter* p = Ctx::instance ? Ctx::instance->GetParameter(parameterKey) : nullptr;
    return p && p->AtLastLevel();
}

void UpgradeBuyButton::Parameter_OnUpgrade(float) {
    // The cost belongs to the level just reached, so the cached price is read again before the
    // text is drawn.
    price = Ctx::GetParameterCost(parameterKey);
    UpdateText();
}

void UpgradeBuyButton::UpdateText() {
    if (!priceText) return;
    if (!AtMax()) {
        priceText->text(MoneyController::FormatMoney(price));
        return;
    }
    const std::string max = Vorn::Localization::instance ? TextOf("max") : "";
    // Covers both a missing language system and a missing "max" text.
    priceText->text(max.empty() ? kMax : max);
}

void UpgradeBuyButton::OnClick() {
    auto* look = Object().GetComponent<BuyFeedback>();
    if (AtMax() || price < 0 || !MoneyController::instance) return;
    if (!MoneyController::instance->CanBuy(price)) {
        // Reports how much money is missing: a price of 100 with a balance of 70 gives 30.
        if (look) look->Short(int64_t(price) - MoneyController::instance->Balance());
        return;
    }
    // Payment comes before the upgrade because Parameter_OnUpgrade overwrites price with the next
    // level's cost; the other way round the player would pay that one.
    MoneyController::instance->RemoveMoney(price);
    Ctx::UpgradeValue(parameterKey);
    onUpgradeBought.Invoke();
    Vorn::Sound::PlaySFX(GameSounds::buy);
    if (look) look->Pop();
}

bool UpgradesBadge::AnyAffordable(const UpgradesContext& upgrades) {
    if (!Ctx::instance || !MoneyController::instance) return false;
    for (const UpgradeEntryData* entry : upgrades.GetUpgrades()) {
        const Parameter* p = entry && entry->parameter
                                 ? Ctx::instance->GetParameter(entry->parameter->key)
                                 : nullptr;
        if (!p || p->AtLastLevel()) continue;
        const int32_t price = Ctx::GetParameterCost(p->key);
        // The test for a negative price keeps the -1 of an unpriced parameter from counting as
        // affordable.
        if (price >= 0 && MoneyController::instance->CanBuy(price)) return true;
    }
    return false;
}

void UpgradesBadge::OnFrame() {
    if (!badge || !upgrades) return;
    const bool show = AnyAffordable(*upgrades);
    // This runs every frame, so the object is switched only when its state really changes.
    if (badge->ActiveSelf() != show) badge->SetActive(show);
    if (!show) {
        // Restarting the phase makes the badge reappear at its normal size.
        beat_ = 0;
        return;
    }
    // Unscaled time keeps the beat going at any game speed, and the wrap keeps the phase below
    // kBeatSeconds.
    beat_ = std::fmod(beat_ + GetEngine().Time().unscaledDeltaTime, double(kBeatSeconds));
    // It swells and comes back, never below its size: its mark stays readable.
    const float k = 1 + 0.06f * (1 - std::cos(float(beat_ / kBeatSeconds) * 2 * engine::kPi));
    // The scale is 1 at the start of a beat and 1.12 at its middle, where the cosine is -1.
    badge->LocalScale({k, k});
}

void LowerWindowAnimation::Appear() {
    // Opening and closing share isPlaying, so a request made while it is set is dropped, not
    // queued.
    if (isPlaying || !rect) return;
    isPlaying = true;
    engine::SceneObject& o = rect->Object();
    // Shrunk before the canvas is enabled, so the window is not seen at full size before it grows.
    o.LocalScale({0, 0});
    if (canvas) canvas->Enabled(true);
    engine::TweenScale(o, {1.2f, 1.2f}, 0.2f).OnComplete([this, &o] {
        engine::TweenScale(o, {1, 1}, 0.2f);
        isPlaying = false;
    });
}

void LowerWindowAnimation::Disappear() {
    if (isPlaying || !rect) return;
    isPlaying = true;
    // The canvas is turned off only once the shrinking ends; doing it earlier would hide the
    // animation.
    engine::TweenScale(rect->Object(), {0, 0}, 0.2f).OnComplete([this] {
        isPlaying = false;
        if (canvas) canvas->Enabled(false);
    });
}

void EnableObject::OnClick() {
    // Hiding comes first, so an object in both lists ends up shown.
    for (auto* o : objectsToDisable)
        if (o) o->SetActive(false);
    for (auto* o : objectsToEnable)
        if (o) o->SetActive(true);
}

}  // namespace game
