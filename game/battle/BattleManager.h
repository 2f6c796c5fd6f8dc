#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/battle/TargetIndex.h"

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

    // The unit's position changed: told by the unit when moved directly, and by its body when
    // moved with it.
    void OnUnitMoved(Unit& unit);
    // A unit is gone without deregistering (its scene object was destroyed).
    void Forget(Unit& unit);
    const TargetIndex& AllyIndex() const { return allyIndex_; }
    const TargetIndex& EnemyIndex() const { return enemyIndex_; }
    // Brings both indexes to the current positions of the units that have no body, once per
    // frame (the others are kept current by their bodies).
    void SyncIndexes();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static void Remove(std::vector<Unit*>& list, const Unit* unit);
    static void BodyMoved(void* unit);
    void Track(Unit& unit, bool on);

    std::vector<Unit*> allies_;
    std::vector<Unit*> enemies_;
    std::vector<Unit*> bodiless_;  // units whose moves no body reports
    TargetIndex allyIndex_{0};
    TargetIndex enemyIndex_{1};
    uint64_t nextOrder_ = 1;
    uint64_t syncedFrame_ = UINT64_MAX;
    static inline engine::Handle<BattleManager> instance_;
};

}  // namespace game
