/*
 * Adds to the common unit what differs by side: upgrades, registry entry, loot and death events.
 * Initialize runs the base version first, then adds the current upgrade bonuses and leaves
 * callbacks that add later ones. Death goes the other way, dropping callbacks and registry entry
 * before Unit::Death. Each level tests IsAlive on its own, so the flag must stay true until the
 * call reaches Unit::Death.
 */
#include "game/battle/UnitKinds.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitAnimationController.h"
#include "game/economy/MoneyController.h"
#include "game/keys/Key_Upgrade.h"
#include "game/upgrades/GlobalParametersContext.h"

namespace game {

using Ctx = GlobalParametersContext;

// ---- Orcs -----------------------------------------------------------------------------------

void AllyUnit::Initialize(const UnitData& unitData) {
    Unit::Initialize(unitData);
    // GetValue returns the bonus to add now and takes the callback for later upgrades, which adds
    // on top of this sum. The base value must therefore be in place first.
    AttackPower +=
        Ctx::GetValue(Key_Upgrade::damage, this, &AllyUnit::OnUpgradeCallbackAttackPower, 0);
    MaxHP += Ctx::GetValue(Key_Upgrade::hp, this, &AllyUnit::OnUpgradeCallbackMaxHP, 0);
    MoveSpeed += Ctx::GetValue(Key_Upgrade::speed, this, &AllyUnit::OnUpgradeCallbackSpeed, 0);
    // Has to follow the hit point bonus: with 100 base and 20 from upgrades the orc starts at 120
    // of 120. A later upgrade raises only MaxHP, not CurrentHP.
    CurrentHP = MaxHP;
}

void AllyUnit::Unsubscribe() {
    Ctx::UnsubscribeOnUpgrade(Key_Upgrade::damage, this, &AllyUnit::OnUpgradeCallbackAttackPower);
    Ctx::UnsubscribeOnUpgrade(Key_Upgrade::hp, this, &AllyUnit::OnUpgradeCallbackMaxHP);
    Ctx::UnsubscribeOnUpgrade(Key_Upgrade::speed, this, &AllyUnit::OnUpgradeCallbackSpeed);
}

void AllyUnit::Death() {
    if (!IsAlive) return;
    Unsubscribe();
    if (auto* registry = BattleManager::Instance()) registry->DeregisterUnit(this, true);
    Unit::Death();
}

// An orc removed without dying (the end of a world) must not hear later upgrades.
void AllyUnit::OnDestroyed() {
    // After a death the callbacks are already gone, so unsubscribing has to accept a second call.
    Unsubscribe();
    Unit::OnDestroyed();
}

// ---- Enemies --------------------------------------------------------------------------------

void EnemyUnit::Initialize(const UnitData& unitData) {
    Unit::Initialize(unitData);
    // The cast drops the fraction, so a bonus of 2.7 adds 2; the callback cuts each later increase
    // in the same way.
    MoneyOnDeath +=
        int32_t(Ctx::GetValue(Key_Upgrade::loot, this, &EnemyUnit::OnUpgradeCallbackLoot, 0));
}

void EnemyUnit::Death() {
    if (!IsAlive) return;
    Ctx::UnsubscribeOnUpgrade(Key_Upgrade::loot, this, &EnemyUnit::OnUpgradeCallbackLoot);
    // The enemy leaves the registry and its loot is paid before onEnemyDeath is raised, so
    // listeners find both already settled.
    if (auto* registry = BattleManager::Instance()) registry->DeregisterUnit(this, false);
    if (MoneyController::instance) MoneyController::instance->AddMoney(MoneyOnDeath);
    Unit::Death();
    onEnemyDeath.Invoke();
}

void EnemyUnit::OnDestroyed() {
    Ctx::UnsubscribeOnUpgrade(Key_Upgrade::loot, this, &EnemyUnit::OnUpgradeCallbackLoot);
    Unit::OnDestroyed();
}

// ---- Bosses ---------------------------------------------------------------------------------

void BossUnit::Initialize(const UnitData& unitData) {
    EnemyUnit::Initialize(unitData);
    // Set after the base call so that these values replace those from the data. Hit points, attack
    // power and loot stay as EnemyUnit::Initialize left them.
    KnockbackForce = 0.3f;
    AttackSpeed = 2;
    MoveSpeed = 0.5f;
    AttackRange = 0.7f;
    if (animationController) animationController->Initialize(0.5f, 2, unitData.key);
}

void BossUnit::PerformAttack() {
    auto hits = engine::PhysicsWorld::Of(GetEngine())
                    .OverlapCircleAll(WorldPosition(), AttackRange, enemiesLayerMask);
    BattleManager* registry = BattleManager::Instance();
    for (engine::Collider2D* collider : hits) {
        auto* damageable = collider->Object().GetComponent<IDamageable>();
        auto* orc = collider->Object().GetComponent<Unit>();
        // The circle query returns colliders, not units; only orcs the registry holds as allies at
        // this moment are hit.
        if (!damageable || !orc || !registry || !registry->IsRegisteredAlly(*orc)) continue;
        // A kill sends the boss idle; the rest of the swing still lands.
        if (damageable->TakeDamage(AttackPower))
            ChangeState(idleState.get());
        else
            ApplyKnockback(orc, *this);
    }
}

void BossUnit::Death() {
    // EnemyUnit::Death has the same test but returns silently, so without this one a second call
    // would raise OnBossDeath again.
    if (!IsAlive) return;
    EnemyUnit::Death();
    OnBossDeath.Invoke();
}

}  // namespace game
