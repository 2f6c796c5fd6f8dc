#pragma once

#include "engine/core/Event.h"
#include "game/battle/Unit.h"

namespace game {

// The player's orc: damage, hit points and speed grow with the upgrades, also while it lives.
class AllyUnit : public Unit {
public:
    void Initialize(const UnitData& unitData) override;
    void OnUpgradeCallbackAttackPower(float f) { AttackPower += f; }
    void OnUpgradeCallbackMaxHP(float f) { MaxHP += f; }
    void OnUpgradeCallbackSpeed(float f) { MoveSpeed += f; }

protected:
    void Death() override;
    void OnDestroyed() override;

private:
    void Unsubscribe();
};

// A stage's enemy: pays its loot, more with the loot upgrade, and announces its death.
class EnemyUnit : public Unit {
public:
    static inline engine::Event<> onEnemyDeath;
    void Initialize(const UnitData& unitData) override;
    void OnUpgradeCallbackLoot(float f) { MoneyOnDeath += int32_t(f); }

protected:
    void Death() override;
    void OnDestroyed() override;
};

// An enemy with fixed combat values whose swing hits and pushes every orc in reach.
class BossUnit : public EnemyUnit {
public:
    static inline engine::Event<> OnBossDeath;
    void Initialize(const UnitData& unitData) override;
    void PerformAttack() override;

protected:
    void Death() override;
};

}  // namespace game
