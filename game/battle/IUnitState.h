#pragma once

#include <optional>

#include "engine/core/Routine.h"

namespace game {

class Unit;

// One state of a unit's state machine. UpdateState answers how many seconds of game time to
// wait before the next update.
class IUnitState {
public:
    virtual ~IUnitState() = default;
    virtual void EnterState(Unit& unit) = 0;
    virtual float UpdateState(Unit& unit) = 0;
    virtual void ExitState(Unit& unit) = 0;
    virtual const char* Name() const = 0;
};

// Home and waiting: looks for an opponent within twice its reach, walks back home otherwise.
class IdleState : public IUnitState {
public:
    bool moving = false;     // sent walking home; kept when the state is left
    bool walkShown = false;  // the walk animation plays in this stay
    void EnterState(Unit& unit) override;
    float UpdateState(Unit& unit) override;
    void ExitState(Unit& unit) override;
    const char* Name() const override { return "IdleState"; }
};

// Chasing: follows the nearest opponent until it is in reach.
class MoveState : public IUnitState {
public:
    void EnterState(Unit& unit) override;
    float UpdateState(Unit& unit) override;
    void ExitState(Unit& unit) override;
    const char* Name() const override { return "MoveState"; }
};

// Swinging at the target while it stays in reach.
class AttackState : public IUnitState {
public:
    bool isAttacking = false;
    std::optional<engine::RoutineHandle> attackRoutineHandle;
    void EnterState(Unit& unit) override;
    float UpdateState(Unit& unit) override;
    void ExitState(Unit& unit) override;
    const char* Name() const override { return "AttackState"; }

    engine::Routine AttackRoutine(Unit& unit);
};

class DeathState : public IUnitState {
public:
    void EnterState(Unit& unit) override;
    float UpdateState(Unit&) override { return 10; }
    void ExitState(Unit&) override {}
    const char* Name() const override { return "DeathState"; }
};

}  // namespace game
