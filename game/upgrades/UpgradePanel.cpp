#include "game/upgrades/UpgradePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyController.h"
#include "game/stats/RunStats.h"
#include "game/settings/GameSounds.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/upgrades/UpgradesContext.h"
#include "vorn/sound/Sound.h"

namespace game {

using Ctx = GlobalParametersContext;

void UpgradesManager::Initialize(const UpgradesContext& data) {
    for (const UpgradeEntryData* entry : data.GetUpgrades()) {
        auto& row = GetEngine().Instantiate(rowTemplate, {}, &Object());
        if (entry->parameter) row.Name(row.Name() + "_" + entry->parameter->key);
        if (auto* view = row.GetComponent<UpgradeView>()) view->Initialize(*entry);
    }
}

void UpgradeView::Initialize(const UpgradeEntryData& data) {
    upgradeEntryData = &data;
    parameterKey = data.parameter ? data.parameter->key : std::string();
    if (nameText) nameText->text(data.Name);
    if (image && !data.Image.empty()) image->sprite({data.Image});
    if (upgradeButton) upgradeButton->Initialize(parameterKey);
}

void UpgradeBuyButton::Initialize(const std::string& name) {
    parameterKey = name;
    price = Ctx::GetParameterCost(name);
    UpdateText();
    Ctx::SubscribeOnUpgrade(name, this, &UpgradeBuyButton::Parameter_OnUpgrade);
    // A row whose parameter is unknown has nothing to buy, and its price of -1 must never pay.
    if (!Ctx::instance || !Ctx::instance->GetParameter(name)) button()->interactable(false);
}

void UpgradeBuyButton::OnDestroyed() {
    Ctx::UnsubscribeOnUpgrade(parameterKey, this, &UpgradeBuyButton::Parameter_OnUpgrade);
    ButtonHandler::OnDestroyed();
}

bool UpgradeBuyButton::AtMax() const {
    const Parameter* p = Ctx::instance ? Ctx::instance->GetParameter(parameterKey) : nullptr;
    return p && p->AtLastLevel();
}

void UpgradeBuyButton::Parameter_OnUpgrade(float) {
    price = Ctx::GetParameterCost(parameterKey);
    UpdateText();
}

void UpgradeBuyButton::UpdateText() {
    if (priceText) priceText->text(AtMax() ? kMax : MoneyController::FormatMoney(price));
}

void UpgradeBuyButton::OnClick() {
    if (AtMax() || price < 0 || !MoneyController::instance) return;
    if (!MoneyController::instance->CanBuy(price)) return;
    MoneyController::instance->RemoveMoney(price);
    Ctx::UpgradeValue(parameterKey);
    if (RunStats::instance) ++RunStats::instance->upgradesBought;
    Vorn::Sound::PlaySFX(GameSounds::buy);
}

void LowerWindowAnimation::Appear() {
    if (isPlaying || !rect) return;
    isPlaying = true;
    engine::SceneObject& o = rect->Object();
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
    engine::TweenScale(rect->Object(), {0, 0}, 0.2f).OnComplete([this] {
        isPlaying = false;
        if (canvas) canvas->Enabled(false);
    });
}

void EnableObject::OnClick() {
    for (auto* o : objectsToDisable)
        if (o) o->SetActive(false);
    for (auto* o : objectsToEnable)
        if (o) o->SetActive(true);
}

}  // namespace game
