#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/battle/IDamageable.h"
#include "game/battle/IUnitState.h"
#include "game/battle/TargetIndex.h"
#include "game/data/UnitData.h"

namespace engine {
class Body2D;
class Collider2D;
class Renderer;
class SortingGroup;
}  // namespace engine

namespace game {

class UnitAnimationController;

// The fighting body shared by orcs and enemies: statistics, home, physics body, damage, the
// hit flash, death and removal, and the state machine that drives targeting and combat.
class Unit : public engine::Component, public IDamageable {
public:
    Unit();
    ~Unit() override;

    // First, next to the component's object: what target choice and the battle index read of
    // every unit, each frame.
    TargetIndex::Slot indexSlots[2];  // in the registry's ally and enemy targets
    size_t bodySlot = SIZE_MAX;       // in the registry's grid of its side's bodies
    IUnitState* currentState = nullptr;
    std::unique_ptr<IdleState> idleState;
    float CurrentHP = 0;
    bool IsAlive = false;
    bool isAlly = false;                     // the side it was registered on
    bool inAllyList = false;                 // whether the registry's ally list holds it now
    bool inEnemyList = false;                // ... its enemy list
    engine::Collider2D* collider = nullptr;  // the first on its object, found at registration

    // Set on the template.
    std::vector<engine::Renderer*> renderers;
    uint32_t enemiesLayerMask = 0;
    uint32_t alliesLayerMask = 0;
    engine::SortingGroup* sortingGroup = nullptr;

    std::string stateName = "null";
    float MaxHP = 0;
    float MoveSpeed = 0;
    float AttackRange = 0;
    float KnockbackForce = 0;
    float AttackPower = 0;
    float AttackSpeed = 0;
    engine::Handle<Unit> CurrentTarget;
    engine::Body2D* rb = nullptr;
    std::unique_ptr<AttackState> attackState;
    std::unique_ptr<DeathState> deathState;
    int32_t MoneyOnDeath = 0;
    std::unique_ptr<MoveState> moveState;
    UnitAnimationController* animationController = nullptr;
    engine::Vec2 initialPosition;
    std::string key;  // the unit kind

    bool TakeDamage(float damage) override;
    // After every hit a unit takes: the unit, the damage and whether it died of it. For what
    // the player sees of the fight; nothing of the battle listens.
    static inline engine::Event<Unit&, float, bool> onDamaged;
    virtual void Initialize(const UnitData& unitData);
    virtual void PerformAttack();
    static void ApplyKnockback(Unit* target, Unit& unit);

    engine::Routine ChangeColors(engine::Color startColor, engine::Color endColor);
    engine::Routine DisableAfterTime();

    void PlayAttackAnimation();
    void PlayEffect();
    void StopEffect();
    void PlayIdleAnimation();
    void PlayWalkAnimation();
    void PlayDeathAnimation();

    void ChangeState(IUnitState* newState);
    // The update loop, started by the unit's creator on a host of its choice. It ends at its
    // first step that finds the unit dead or its scene object gone.
    engine::Routine UpdateState();

    bool FindTarget(float radius);
    void MoveTowards(engine::Vec2 targetPosition);
    // The look-ahead of a move: whether the first collider of its own side that a short ray
    // from just right of the unit meets is someone else's.
    bool FriendAhead(engine::Vec2 direction) const;
    engine::Vec2 LookAheadOrigin() const;
    float LookAheadReach() const { return AttackRange * 0.5f; }
    void StopMovement();
    void Flip(engine::Vec2 direction);
    void ChangeSortingOrder();
    // The same, for a caller that knows where the unit stands (WorldPosition), so a step of
    // the state machine finds its place in the hierarchy once.
    bool FindTarget(float radius, engine::Vec2 position);
    void MoveTowards(engine::Vec2 targetPosition, engine::Vec2 position);
    bool FriendAhead(engine::Vec2 direction, engine::Vec2 position) const;
    void ChangeSortingOrder(engine::Vec2 position);

    engine::Vec2 WorldPosition() const;
    // Moves the unit directly (not through its body), keeping the battle index current.
    void SetWorldPosition(engine::Vec2 p);
    void SetColliderEnabled(bool enabled);
    // Switching a unit on and off, as the stages do, tells the registry (a sleeping enemy is
    // no one's target).
    using engine::Component::Enabled;
    void Enabled(bool enabled);
    bool ColliderEnabled() const;

    // Where the unit stands in the registry's order; the last tie-break of target choice.
    uint64_t registrationOrder = 0;

protected:
    virtual void Death();
    void OnDestroyed() override;

private:
    static engine::Routine UpdateLoop(engine::Handle<Unit> unit);
};

}  // namespace game
