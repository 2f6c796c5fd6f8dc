#include "game/battle/BattleManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/record/StateHash.h"
#include "game/battle/TargetIndexSearch.h"
#include "game/battle/Unit.h"

namespace game {
namespace {

// Every unit in play: where it stands and what it has left.
const engine::StatePart kBattle("battle", [](engine::StateHasher& h) {
    const BattleManager* battle = BattleManager::Instance();
    if (!battle) return;
    for (const auto* list : {&battle->GetAllies(), &battle->GetEnemies()}) {
        h.Add(uint64_t(list->size()));
        for (const Unit* unit : *list) {
            const engine::Vec2 p = unit->WorldPosition();
            h.Add(p.x);
            h.Add(p.y);
            h.Add(unit->CurrentHP);
        }
    }
});

}  // namespace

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

void BattleManager::BodyMoved(void* unit, engine::Vec2 position) {
    if (auto* registry = Instance()) registry->OnBodyMoved(*static_cast<Unit*>(unit), position);
}

// A unit's body tells the registry of its moves; a unit without one is looked at each frame.
void BattleManager::Track(Unit& unit, bool on) {
    auto* body = unit.Object().GetComponent<engine::Body2D>();
    unit.collider = on ? unit.Object().GetComponent<engine::Collider2D>() : nullptr;
    if (on && unit.collider) {
        const int side = unit.isAlly ? 0 : 1;
        sideLayers_[side] |= engine::PhysicsLayers::Bit(unit.collider->Layer());
        sideReach_[side] = std::max(sideReach_[side], unit.collider->Reach());
    }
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
    for (Unit* u : lagging_) u->bodyLags = u->lagListed = false;
    lagging_.clear();
    laggingUnlisted_.clear();
    enemyIndex_.Clear();
    allyIndex_.Clear();
}

void BattleManager::Forget(Unit& unit) {
    Track(unit, false);
    if (unit.lagListed) Remove(lagging_, &unit);
    laggingUnlisted_.erase(std::remove(laggingUnlisted_.begin(), laggingUnlisted_.end(), &unit),
                           laggingUnlisted_.end());
    unit.bodyLags = unit.lagListed = false;
    unit.inAllyList = false;
    Remove(allies_, &unit);
    Remove(enemies_, &unit);
    allyIndex_.Remove(&unit);
    enemyIndex_.Remove(&unit);
}

void BattleManager::Reindex(Unit& unit) {
    Reindex(unit, unit.WorldPosition());
}

void BattleManager::Reindex(Unit& unit, engine::Vec2 position) {
    (unit.isAlly ? allyIndex_ : enemyIndex_).Move(&unit, position);
}

void BattleManager::OnUnitMoved(Unit& unit) {
    Reindex(unit);
    if (!unit.collider) return;
    unit.bodyLags = true;
    // A unit whose body caught up stays listed until the look-ahead lets go of it: it must
    // not be listed a second time, or its removal would leave a copy behind.
    if (!unit.lagListed) {
        unit.lagListed = true;
        lagging_.push_back(&unit);
    }
    NoteLag(unit);
}

// How far the lagging body is from where the index has the unit; a unit the index does not
// list is kept apart, to be tried by itself.
void BattleManager::NoteLag(Unit& unit) const {
    const engine::Body2D* body = unit.rb ? unit.rb : unit.Object().GetComponent<engine::Body2D>();
    if (body) lagReach_ = std::max(lagReach_, (unit.WorldPosition() - body->Position()).Length());
    if (!unit.indexSlots[unit.isAlly ? 0 : 1].Listed()) laggingUnlisted_.push_back(&unit);
}

void BattleManager::OnBodyMoved(Unit& unit, engine::Vec2 position) {
    Reindex(unit, position);
    unit.bodyLags = false;  // body and object agree again; the list lets go of it lazily
}

const engine::Collider2D* BattleManager::FirstOnRay(const engine::RayProbe& ray, uint32_t layerMask,
                                                    const Unit& self) const {
    if (ray.Empty() || layerMask == 0) return nullptr;
    const engine::Collider2D* first = nullptr;
    float firstFraction = 0;
    auto consider = [&](const engine::Collider2D* c) {
        if (!c || !(layerMask & engine::PhysicsLayers::Bit(c->Layer()))) return;
        const auto fraction = ray.Enters(*c);
        if (!fraction) return;
        if (!first || *fraction < firstFraction ||
            (*fraction == firstFraction && c->Order() < first->Order())) {
            first = c;
            firstFraction = *fraction;
        }
    };
    // A listed unit is among the index's candidates like any other; only one the indexes do
    // not list (or whose collider they do not know) is tried by itself.
    const bool selfListed = self.indexSlots[0].Listed() || self.indexSlots[1].Listed();
    if (!self.collider || !selfListed)
        consider(self.collider ? self.collider : self.Object().GetComponent<engine::Collider2D>());
    // Bodies that caught up with their objects leave the lagging ones once a frame.
    if (const uint64_t frame = engine::Time::frameCount(); frame != laggingPruned_) {
        laggingPruned_ = frame;
        lagging_.erase(std::remove_if(lagging_.begin(), lagging_.end(),
                                      [](Unit* u) {
                                          if (u->bodyLags) return false;
                                          u->lagListed = false;
                                          return true;
                                      }),
                       lagging_.end());
        lagReach_ = 0;
        laggingUnlisted_.clear();
        for (Unit* u : lagging_) NoteLag(*u);
    }
    for (const Unit* u : laggingUnlisted_)
        if (u->bodyLags) consider(u->collider);
    // Bodies are where the index has their units, or no further than the farthest lagging
    // one: only those within their reach of the ray, that and a hair more for rounding, can
    // be met.
    const engine::Vec2 a = ray.Start(), b = ray.End(), ab = b - a;
    const float abSqr = ab.SqrLength();
    const float perAbSqr = abSqr > 0 ? 1.0f / abSqr : 0.0f;
    const TargetIndex* indexes[2] = {&allyIndex_, &enemyIndex_};
    for (int side = 0; side < 2; ++side) {
        if (!(layerMask & sideLayers_[side])) continue;
        const float reach = sideReach_[side] + 0.01f + lagReach_;
        const engine::Vec2 pad{reach, reach};
        const engine::Vec2 low = engine::Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - pad;
        const engine::Vec2 high = engine::Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} + pad;
        indexes[side]->ForEachAround(low, high, [&](const TargetIndex::Candidate& c) {
            // Most of a cell's crowd is outside the box round the ray; the rest, nearer than
            // reach, may be met. (The margin in reach covers the rounding of both tests.)
            const engine::Vec2 p = c.position;
            if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y) return;
            const engine::Vec2 ap = p - a;
            const float t = std::clamp(ap.Dot(ab) * perAbSqr, 0.0f, 1.0f);
            if ((ap - ab * t).SqrLength() > reach * reach) return;
            consider(c.unit->collider);
        });
    }
    return first;
}

void BattleManager::SyncIndexes() {
    const uint64_t frame = engine::Time::frameCount();
    if (frame == syncedFrame_) return;
    syncedFrame_ = frame;
    for (Unit* u : bodiless_) Reindex(*u);
}

}  // namespace game
