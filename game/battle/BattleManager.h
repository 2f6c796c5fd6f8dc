#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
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
    // A unit is gone without deregistering (its scene object was destroyed).
    void Forget(Unit& unit);
    const TargetIndex& AllyIndex() const { return allyIndex_; }
    const TargetIndex& EnemyIndex() const { return enemyIndex_; }
    // Brings both indexes to the current positions of the units that have no body, once per
    // frame (the others are kept current by their bodies).
    void SyncIndexes();

    // The collider on the mask's layers that the ray meets first, ties to the earlier created,
    // as the physics world's ray cast would report it, found through the indexes: the units'
    // layers hold only units. `self` takes part whether it is listed or not.
    const engine::Collider2D* FirstOnRay(const engine::RayProbe& ray, uint32_t layerMask,
                                         const Unit& self) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static void Remove(std::vector<Unit*>& list, const Unit* unit);
    static void BodyMoved(void* unit, engine::Vec2 position);
    void OnBodyMoved(Unit& unit, engine::Vec2 position);
    void Reindex(Unit& unit);
    void Reindex(Unit& unit, engine::Vec2 position);
    void NoteLag(Unit& unit) const;
    void Track(Unit& unit, bool on);

    std::vector<Unit*> allies_;
    std::vector<Unit*> enemies_;
    std::vector<Unit*> bodiless_;  // units whose moves no body reports
    // Units moved directly whose bodies have not caught up: the indexes know where their
    // objects are, the physics world still has them where they were.
    mutable std::vector<Unit*> lagging_;
    mutable std::vector<Unit*> laggingUnlisted_;  // of those, the ones no index lists
    mutable float lagReach_ = 0;                  // the farthest a lagging body is from its unit
    mutable uint64_t laggingPruned_ = UINT64_MAX;
    TargetIndex allyIndex_{0};
    TargetIndex enemyIndex_{1};
    // Per side (ally, enemy): the layers of its units' colliders and how far they reach.
    uint32_t sideLayers_[2] = {0, 0};
    float sideReach_[2] = {0, 0};
    uint64_t nextOrder_ = 1;
    uint64_t syncedFrame_ = UINT64_MAX;
    static inline engine::Handle<BattleManager> instance_;
};

}  // namespace game
