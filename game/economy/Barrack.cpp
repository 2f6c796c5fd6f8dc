/*
 * Sells one kind of orc, sends the bought ones along a path as walkers and drives the button that
 * sells them. The bought count is also the level of the parameter with the barrack's key, and that
 * parameter's value is the price, so the two have to move together. Initialize must run before
 * anything is sold or spawned, as it sets the unit data, count and price. A click on BuyOrc goes
 * through TryAddUnit, while spawned tracks how much of the current wave is already out.
 */
#include "game/economy/Barrack.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPath.h"
#include "game/economy/MoneyController.h"
#include "game/settings/GameSounds.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/world/OrcMover.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Saves.h"
#include "vorn/sound/Sound.h"

namespace game {

using Ctx = GlobalParametersContext;

void Barrack::Initialize() {
    unitData = enemies ? enemies->GetEnemy(key) : nullptr;
    cost = int32_t(Ctx::GetValue(key, this, &Barrack::OnCostUpgrade, 0));
    const int32_t saved = Vorn::Saves::Int[key].Value();
    // The saved count decides how many walkers every wave makes: a hand-edited or foreign save
    // must not make millions.
    amountToSpawn = std::clamp(saved, 0, std::max(maxAmount, 0));
    // With a maxAmount of 20, a saved 500 has become 20 and a saved -3 has become 0. The inner max
    // keeps clamp's bounds in order should maxAmount be negative.
    if (amountToSpawn != saved) {
        engine::Log::Error("Barrack " + key + ": the saved count " + std::to_string(saved) +
                           " is outside 0.." + std::to_string(maxAmount) + "; using " +
                           std::to_string(amountToSpawn) + ".");
        Vorn::Saves::Int[key].Value(amountToSpawn);
        // The count is the parameter's level: the next price follows the count kept.
        if (Parameter* p = Ctx::instance ? Ctx::instance->GetParameter(key) : nullptr) {
            // SetLevel raises no event, so the price has to be copied by hand.
            p->SetLevel(amountToSpawn);
            cost = int32_t(p->currentValue);
        }
    }
    if (button) button->UpdateText();
}

// Ends the subscription made in Initialize, so a later upgrade does not call into a destroyed
// barrack.
void Barrack::OnDestroyed() {
    Ctx::UnsubscribeOnUpgrade(key, this, &Barrack::OnCostUpgrade);
}

bool Barrack::Full() const {
    if (amountToSpawn >= maxAmount) return true;
    // At the parameter's last level there is no next price: nothing to sell.
    Parameter* p = Ctx::instance ? Ctx::instance->GetParameter(key) : nullptr;
    return p && p->AtLastLevel();
}

void Barrack::TryAddUnit() {
    // GiveUnit checks Full as well, but by then the money would be gone.
    if (Full() || !MoneyController::instance || !MoneyController::instance->CanBuy(cost)) return;
    // The current price is paid before GiveUnit, because the upgrade in there can change cost.
    MoneyController::instance->RemoveMoney(cost);
    GiveUnit();
    onOrcBought.Invoke();
    Vorn::Sound::PlaySFX(GameSounds::buy);
}

void Barrack::GiveUnit() {
    if (Full()) return;
    // Raised before the upgrade, so whatever the upgrade notifies already sees the new count.
    ++amountToSpawn;
    Ctx::UpgradeValue(key);
    if (button) button->UpdateText();
}

void Barrack::Spawn() {
    if (spawned >= amountToSpawn || !path || path->count() == 0) return;
    auto& walker = GetEngine().Instantiate(orc, {}, parent);
    auto* mover = walker.GetComponent<OrcMover>();
    auto& rect = engine::RectTransform::Of(walker);
    const auto points = path->PointsFor(rect);
    rect.anchoredPosition(points.front());
    if (mover) {
        mover->portalController = portalController;
        mover->StartMove(*path, unitData, flipX);
    }
    ++spawned;
}

void Barrack::SpawnAllOther() {
    // The number of calls is fixed up front: with 5 bought and 2 out it is 3. Spawn returns
    // without counting when there is no path, so looping until spawned caught up might never end.
    // The reset afterwards makes the full count available to the next wave.
    for (int32_t n = amountToSpawn - spawned; n > 0; --n) Spawn();
    spawned = 0;
}

void Barrack::ResetSpawn() {
    amountToSpawn = 0;
    Vorn::Saves::Int[key].Value(0);
    if (Ctx::instance)
        if (Parameter* p = Ctx::instance->GetParameter(key)) {
            p->SetLevel(0);
            cost = int32_t(p->currentValue);
        }
}

namespace {

std::string MaxText() {
    // A failed lookup falls through to the built-in word instead of breaking the button.
    if (Vorn::Localization::instance) try {
            return Vorn::Localization::GetString("max");
        } catch (const std::exception&) {
        }
    return "MAX";
}

}  // namespace

void Barrack::UpdateText() {
    if (button) button->UpdateText();
}

BuyFeedback::State BuyOrc::Look() const {
    if (!barrack || barrack->amountToSpawn >= barrack->maxAmount) return BuyFeedback::State::Done;
    return MoneyController::instance && MoneyController::instance->CanBuy(barrack->cost)
               ? BuyFeedback::State::Affordable
               : BuyFeedback::State::Unaffordable;
}

void BuyOrc::OnFirstFrame() {
    ButtonHandler::OnFirstFrame();
    if (auto* look = Object().GetComponent<BuyFeedback>()) look->state = [this] { return Look(); };
}

void BuyOrc::OnClick() {
    const int32_t before = barrack ? barrack->amountToSpawn : 0;
    if (barrack) barrack->TryAddUnit();
    UpdateText();
    auto* look = Object().GetComponent<BuyFeedback>();
    if (!look || !barrack) return;
    // TryAddUnit reports nothing, so a higher count is the sign that the purchase went through.
    // Otherwise, if there was still something to sell, the button shows the missing sum: a price
    // of 120 against a balance of 90 gives 30.
    if (barrack->amountToSpawn > before)
        look->Pop();
    else if (!barrack->Full() && MoneyController::instance)
        look->Short(int64_t(barrack->cost) - MoneyController::instance->Balance());
}

void BuyOrc::UpdateText() {
    if (!barrack) return;
    if (barrack->amountToSpawn >= barrack->maxAmount) {
        if (amountText) amountText->text(MaxText());
        if (costText) costText->text("");
        if (costObject) costObject->SetActive(false);
        return;
    }
    if (amountText)
        amountText->text(std::to_string(barrack->amountToSpawn) + "/" +
                         std::to_string(barrack->maxAmount));
    if (costText) costText->text(MoneyController::FormatMoney(barrack->cost));
    if (costObject) costObject->SetActive(true);
}

}  // namespace game
