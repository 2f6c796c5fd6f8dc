/*
 * Decides when a unit rests, chases and strikes. Idle turns to moving when a target is near,
 * moving turns to attacking within range, and attacking falls back to moving or idle when the
 * target is out of reach or gone. UpdateState returns the seconds until the next check, so 0 after
 * a change lets the new state act without delay. While attacking, a separate routine does the
 * striking and UpdateState only checks whether to leave.
 */
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/battle/IUnitState.h"
#include "game/battle/Unit.h"

namespace game {
namespace {

// Squared to spare the root, so results must be compared with squared ranges.
float DistanceSqr(engine::Vec2 p, engine::Vec2 q) {
    const float dx = q.x - p.x, dy = q.y - p.y;
    return dx * dx + dy * dy;
}

float DistanceSqr(const Unit& a, const Unit& b) {
    return DistanceSqr(a.WorldPosition(), b.WorldPosition());
}

}  // namespace

// ---- Idle -----------------------------------------------------------------------------------

void IdleState::EnterState(Unit& unit) {
    unit.StopMovement();
    unit.PlayIdleAnimation();
    walkShown = false;
    // ExitState turns the collider on again; the two must stay paired, or the unit would enter a
    // chase without one.
    unit.SetColliderEnabled(false);
}

float IdleState::UpdateState(Unit& unit) {
    // A resting unit notices targets only within twice its attack range, 1.4 for a range of 0.7,
    // while MoveState searches without limit.
    if (unit.FindTarget(unit.AttackRange * 2)) {
        unit.ChangeState(unit.moveState.get());
        return 0;
    }
    const engine::Vec2 home = unit.initialPosition;
    const float d = (unit.WorldPosition() - home).Length();
    if (d > 0.1f) {
        // Aimed at home again at every check: a heading set once is carried off by any push,
        // or past home by the first half-second, and the unit would walk away for ever.
        if (!walkShown) unit.PlayWalkAnimation();
        // Starting an animation restarts it from its first frame, so it is played once per walk
        // and not at each check.
        walkShown = true;
        unit.MoveTowards(home);
        // The first step home lasts half a second; after that the heading is corrected about every
        // hundredth of a second.
        if (moving) return 0.01f;
        moving = true;
        return 0.5f;
    }
    if (moving) {
        unit.StopMovement();
        // Closes the last gap of up to 0.1 exactly. The sorting order depends on where the unit
        // stands, so it is refreshed after this.
        unit.SetWorldPosition(home);
        unit.Flip({-1, 0});
        unit.PlayIdleAnimation();
        unit.ChangeSortingOrder();
        moving = false;
        walkShown = false;
    }
    return 0.5f;
}

void IdleState::ExitState(Unit& unit) {
    unit.StopMovement();
    unit.SetColliderEnabled(true);
}

// ---- Move -----------------------------------------------------------------------------------

void MoveState::EnterState(Unit& unit) {
    unit.PlayWalkAnimation();
}

float MoveState::UpdateState(Unit& unit) {
    if (!unit.IsAlive) return 10;
    // Nothing here moves the unit or its target before the move is set.
    const engine::Vec2 position = unit.WorldPosition();
    if (!unit.FindTarget(std::numeric_limits<float>::infinity(), position)) {
        unit.ChangeState(unit.idleState.get());
        return 0;
    }
    // Not tested for null: the successful FindTarget just above has set it.
    Unit* target = unit.CurrentTarget.Get();
    const engine::Vec2 targetPosition = target->WorldPosition();
    if (DistanceSqr(position, targetPosition) <= unit.AttackRange * unit.AttackRange) {
        unit.ChangeState(unit.attackState.get());
        return 0;
    }
    unit.MoveTowards(targetPosition, position);
    return 0;
}

void MoveState::ExitState(Unit& unit) {
    unit.StopMovement();
}

// ---- Attack ---------------------------------------------------------------------------------

void AttackState::EnterState(Unit& unit) {
    unit.StopMovement();
    // The handle guards against a second routine, which would double the blows.
    if (!attackRoutineHandle) attackRoutineHandle = unit.StartRoutine(AttackRoutine(unit));
}

float AttackState::UpdateState(Unit& unit) {
    Unit* target = unit.CurrentTarget.Get();
    if (!target) {
        unit.ChangeState(unit.idleState.get());
        return 0;
    }
    if (DistanceSqr(unit, *target) >= unit.AttackRange * unit.AttackRange || !target->IsAlive) {
        unit.ChangeState(unit.moveState.get());
        return 0;
    }
    return unit.AttackSpeed;
}

void AttackState::ExitState(Unit& unit) {
    // The routine can be cut off between showing and hiding the effect, so the effect is hidden
    // here as well.
    isAttacking = false;
    if (attackRoutineHandle) {
        unit.StopRoutine(*attackRoutineHandle);
        attackRoutineHandle.reset();
        unit.StopEffect();
    }
}

engine::Routine AttackState::AttackRoutine(Unit& unit) {
    isAttacking = true;
    if (Unit* target = unit.CurrentTarget.Get())
        unit.Flip(target->WorldPosition() - unit.WorldPosition());
    while (isAttacking && unit.IsAlive && unit.CurrentTarget.Alive()) {
        unit.PlayAttackAnimation();
        // AttackSpeed is a time in seconds, not a rate: 2 gives a swing of 1.8 to 2.2 seconds,
        // with the blow landing halfway.
        const float delay = engine::Random::Range(0.9f * unit.AttackSpeed, 1.1f * unit.AttackSpeed);
        co_await engine::WaitSeconds(delay * 0.5);
        unit.PerformAttack();
        // Only short-ranged units show the effect; a boss with its range of 0.7 does not.
        if (unit.AttackRange <= 0.45f) unit.PlayEffect();
        co_await engine::WaitSeconds(delay * 0.5);
        unit.StopEffect();
    }
    // The change runs this state's Exit, which stops this very routine: nothing after it runs.
    unit.ChangeState(unit.moveState.get());
    attackRoutineHandle.reset();
}

// ---- Death ----------------------------------------------------------------------------------

void DeathState::EnterState(Unit& unit) {
    unit.StopMovement();
    unit.PlayDeathAnimation();
}

}  // namespace game
