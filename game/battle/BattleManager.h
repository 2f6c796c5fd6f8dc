#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/battle/BodyGrid.h"
#include "game/battle/TargetIndex.h"

namespace engine {
class Collider2D;
class RayProbe;
}  // namespace engine

namespace game {

class Unit;

// The scene's registry of units in play: living orcs and the current world's enemies, each in
// order of registration.
class BattleManager : public engine::Component {
public:
    static BattleManager* Instance();

    engine::Event<> OnUnitDeregistered;
    engine::Event<> OnUnitRegistered;

    void RegisterUnit(Unit* unit, bool isAlly);
    void DeregisterUnit(Unit* unit, bool isAlly);
    const std::vector<Unit*>& GetAllies() const { return allies_; }
    const std::vector<Unit*>& GetEnemies() const { return enemies_; }
    bool IsAlly(const Unit* unit) const;
    // IsAlly without the walk through the list: kept by registration and removal.
    bool IsRegisteredAlly(const Unit& unit) const;
    // Destroys every unit's scene object (without deaths) and empties both lists.
    void DestroyAll();

    // The unit was moved directly, not through its body (which follows at the next step).
    void OnUnitMoved(Unit& unit);
    // The unit was switched on or off (an enemy whose stage wakes or sleeps).
    void OnUnitSwitched(Unit& unit);
    // A unit is gone without deregistering (its scene object was destroyed).
    void Forget(Unit& unit);
    // The units each side's searchers may choose, where their objects are: every listed orc;
    // of the enemies, those switched on (the stages ahead sleep). The search still asks each
    // entry whether it passes.
    const TargetIndex& AllyIndex() const { return allyIndex_; }
    const TargetIndex& EnemyIndex() const { return enemyIndex_; }
    // Cells and rows all the grids hold (their memory follows this).
    size_t CoveredCells() const;
    // Brings both indexes to the current positions of the units that have no body, once per
    // frame (the others are kept current by their bodies).
    void SyncIndexes();

    // Whether the collider on the mask's layers that the ray meets first, ties to the earlier
    // created, as the physics world's ray cast would report it, is on another object than
    // `self`'s, found through the grids of where the units' bodies are (the units' layers hold
    // only units). `self`'s own collider takes part whether the grids hold it or not.
    bool SomeoneElseFirstOnRay(const engine::RayProbe& ray, uint32_t layerMask,
                               const Unit& self) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static void Remove(std::vector<Unit*>& list, const Unit* unit);
    static void BodyMoved(void* unit, engine::Vec2 objectPosition, engine::Vec2 bodyPosition);
    void OnBodyMoved(Unit& unit, engine::Vec2 objectPosition, engine::Vec2 bodyPosition);
    void Track(Unit& unit, bool on);
    TargetIndex& TargetsOf(const Unit& unit);
    BodyGrid& BodiesOf(const Unit& unit);
    // Whether the unit belongs in its side's index of targets.
    static bool Choosable(const Unit& unit);

    std::vector<Unit*> allies_;
    std::vector<Unit*> enemies_;
    std::vector<Unit*> bodiless_;  // units whose moves no body reports
    TargetIndex allyIndex_{0};
    TargetIndex enemyIndex_{1};
    // Per side, the units with a body and a collider, where the physics world has the bodies:
    // a unit moved directly stays where its body is until the next step carries the move over.
    // How much nearer than its reach a body must be to a ray to be tried: it covers the
    // rounding of the tests and of the positions the grids were told.
    static constexpr float kRayMargin = 0.01f;
    // Thin rows: a look-ahead's short ray meets few of a crowd's rows.
    static constexpr float kBodyRow = 0.25f;
    BodyGrid allyBodies_{kBodyRow};
    BodyGrid enemyBodies_{kBodyRow};
    // Per side (ally, enemy): the layers of its units' colliders and how far they reach.
    uint32_t sideLayers_[2] = {0, 0};
    float sideReach_[2] = {0, 0};
    uint64_t nextOrder_ = 1;
    uint64_t syncedFrame_ = UINT64_MAX;
    static inline engine::Handle<BattleManager> instance_;
};

}  // namespace game
