#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/data/EnemiesSO.h"
#include "game/economy/BuyFeedback.h"
#include "vorn/ui/ButtonHandler.h"

namespace engine {
class SceneObject;
class Text;
class UiPath;
}  // namespace engine

namespace game {

class BuyOrc;
class PortalController;

// One barrack: the orcs bought for one orc kind, sent as walkers along its path every wave.
// Its count is the level of the game parameter of its key; the parameter's value is the price
// of the next orc.
class Barrack : public engine::Component {
public:
    const EnemiesSO* enemies = nullptr;
    engine::UiPath* path = nullptr;
    std::string key;
    engine::Template orc;
    engine::SceneObject* parent = nullptr;
    PortalController* portalController = nullptr;
    BuyOrc* button = nullptr;
    bool flipX = false;
    int32_t amountToSpawn = 5;
    int32_t maxAmount = 15;
    int32_t cost = 0;
    int32_t spawned = 0;
    const UnitData* unitData = nullptr;
    // Raised after every orc paid for (not the ones given).
    static inline engine::Event<> onOrcBought;

    void Initialize();
    void TryAddUnit();
    // One more orc without taking money: the way out for a player who has none and cannot pay.
    void GiveUnit();
    // No orc left to add: the count at its maximum or its parameter at the last level.
    bool Full() const;
    void Spawn();
    void SpawnAllOther();
    void ResetSpawned() { spawned = 0; }
    // A new world: no orcs any more, and the count's parameter back to its first level, so the
    // next orc costs the first price again.
    void ResetSpawn();
    void UpdateText();

    void OnCostUpgrade(float value) { cost = int32_t(value); }

protected:
    void OnDestroyed() override;
};

// The buy button of a barrack, with its count and price.
class BuyOrc : public Vorn::ButtonHandler {
public:
    Barrack* barrack = nullptr;
    engine::Text* amountText = nullptr;
    engine::Text* costText = nullptr;
    engine::SceneObject* costObject = nullptr;

    void OnClick() override;
    void UpdateText();
    // What a press would do now: buy, fail for want of money, or nothing (the barrack is full).
    BuyFeedback::State Look() const;

protected:
    // Hands its look to the BuyFeedback on its object, if there is one.
    void OnFirstFrame() override;
};

}  // namespace game
