#include "game/battle/BattleManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "game/battle/Unit.h"

namespace game {

BattleManager* BattleManager::Instance() {
    return instance_.Get();
}

void BattleManager::OnCreated() {
    if (instance_.Get() && instance_.Get() != this) {
        Object().Destroy();
        return;
    }
    instance_ = engine::Handle<BattleManager>(this);
}

void BattleManager::OnDestroyed() {
    if (instance_.Get() == this) instance_.Reset();
}

void BattleManager::RegisterUnit(Unit* unit, bool isAlly) {
    unit->isAlly = isAlly;
    if (isAlly) unit->inAllyList = true;
    unit->registrationOrder = nextOrder_++;
    (isAlly ? allyIndex_ : enemyIndex_)
        .Insert(unit, unit->registrationOrder, unit->WorldPosition());
    Track(*unit, true);
    if (isAlly) {
        allies_.push_back(unit);
    } else {
        enemies_.push_back(unit);
        OnUnitRegistered.Invoke();
    }
}

void BattleManager::BodyMoved(void* unit) {
    if (auto* registry = Instance()) registry->OnUnitMoved(*static_cast<Unit*>(unit));
}

// A unit's body tells the registry of its moves; a unit without one is looked at each frame.
void BattleManager::Track(Unit& unit, bool on) {
    auto* body = unit.Object().GetComponent<engine::Body2D>();
    if (body) {
        body->SetMovedListener(on ? &BattleManager::BodyMoved : nullptr, on ? &unit : nullptr);
        return;
    }
    Remove(bodiless_, &unit);
    if (on) bodiless_.push_back(&unit);
}

void BattleManager::Remove(std::vector<Unit*>& list, const Unit* unit) {
    auto it = std::find(list.begin(), list.end(), unit);
    if (it != list.end()) list.erase(it);
}

void BattleManager::DeregisterUnit(Unit* unit, bool isAlly) {
    if (isAlly) {
        Remove(allies_, unit);
        unit->inAllyList = IsAlly(unit);
        if (!unit->inAllyList) allyIndex_.Remove(unit);
    } else {
        Remove(enemies_, unit);
        if (std::find(enemies_.begin(), enemies_.end(), unit) == enemies_.end())
            enemyIndex_.Remove(unit);
        OnUnitDeregistered.Invoke();
    }
}

bool BattleManager::IsRegisteredAlly(const Unit& unit) const {
    return unit.inAllyList;
}

bool BattleManager::IsAlly(const Unit* unit) const {
    return std::find(allies_.begin(), allies_.end(), unit) != allies_.end();
}

void BattleManager::DestroyAll() {
    for (Unit* u : enemies_) u->Object().Destroy();
    for (Unit* u : allies_) {
        u->Object().Destroy();
        u->inAllyList = false;
    }
    enemies_.clear();
    allies_.clear();
    bodiless_.clear();
    enemyIndex_.Clear();
    allyIndex_.Clear();
}

void BattleManager::Forget(Unit& unit) {
    Track(unit, false);
    unit.inAllyList = false;
    Remove(allies_, &unit);
    Remove(enemies_, &unit);
    allyIndex_.Remove(&unit);
    enemyIndex_.Remove(&unit);
}

void BattleManager::OnUnitMoved(Unit& unit) {
    (unit.isAlly ? allyIndex_ : enemyIndex_).Move(&unit, unit.WorldPosition());
}

void BattleManager::SyncIndexes() {
    const uint64_t frame = engine::Time::frameCount();
    if (frame == syncedFrame_) return;
    syncedFrame_ = frame;
    for (Unit* u : bodiless_) OnUnitMoved(*u);
}

}  // namespace game
