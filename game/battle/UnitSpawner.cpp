/*
 * Builds units in a fixed order: instantiate, register, initialize, enter the first state. Orcs
 * arrive through OrcMover's event and start chasing at once, with their update loop running on
 * this component. Enemies are made on request with scaled statistics and left idle and disabled,
 * with no loop started here.
 */
#include "game/battle/UnitSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/battle/BattleManager.h"
#include "game/battle/Unit.h"
#include "game/world/OrcMover.h"

namespace game {

void UnitSpawner::OnFirstFrame() {
    // The owner and the name together identify the listener; OnDestroyed must pass the same pair
    // to remove it.
    OrcMover::onEndMove.Add(this, "SpawnUnit", [this](const UnitData& data) { SpawnUnit(data); });
}

void UnitSpawner::OnDestroyed() {
    OrcMover::onEndMove.Remove(this, "SpawnUnit");
}

bool UnitSpawner::IsBossKey(const std::string& key) {
    return key.rfind(kBossPrefix, 0) == 0;
}

Unit* UnitSpawner::SpawnUnit(const UnitData& data) {
    const float x = engine::Random::Range(X.x, X.y);
    const float y = engine::Random::Range(Y.x, Y.y);
    auto& object = GetEngine().Instantiate(allyTemplate, {x, y}, parent);
    Unit* unit = object.GetComponent<Unit>();
    // Registration records the side and finds the collider, so it comes before the first state is
    // entered.
    BattleManager::Instance()->RegisterUnit(unit, true);
    unit->Initialize(data);
    unit->ChangeState(unit->moveState.get());
    StartRoutine(unit->UpdateState());
    return unit;
}

Unit* UnitSpawner::SpawnEnemy(engine::Vec2 position, const std::string& key) {
    const UnitData* data = enemies ? enemies->GetEnemy(key) : nullptr;
    // Without statistics there is no unit to make: nothing half-made enters the registry.
    if (!data) return nullptr;
    auto& object = GetEngine().Instantiate(IsBossKey(data->key) ? bossTemplate : enemyTemplate,
                                           position, parent);
    Unit* unit = object.GetComponent<Unit>();
    BattleManager::Instance()->RegisterUnit(unit, false);
    // A copy, so the factors do not pile up in the shared statistics from one spawn to the next.
    UnitData scaled = *data;
    // With a factor of 3 and a boss share of 0.5, a boss gets 1 + 2 * 0.5 = 2 times its hit
    // points, other enemies 3 times.
    scaled.hp *= IsBossKey(data->key) ? 1 + (enemyScale.hp - 1) * bossHpShare : enemyScale.hp;
    scaled.dmg *= enemyScale.dmg;
    // Computed as double and clamped to 2e9 either way, so the conversion to int32_t cannot
    // overflow. Loot 15 at factor 1.5 is 22.5 and rounds to 23.
    scaled.loot = int32_t(std::clamp(std::round(double(scaled.loot) * enemyScale.loot), -2e9, 2e9));
    unit->Initialize(scaled);
    unit->ChangeState(unit->idleState.get());
    unit->Enabled(false);
    return unit;
}

}  // namespace game
