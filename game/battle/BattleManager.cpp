#include "game/battle/BattleManager.h"

#include <algorithm>
#include <optional>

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

TargetIndex& BattleManager::TargetsOf(const Unit& unit) {
    return unit.isAlly ? allyIndex_ : enemyIndex_;
}

BodyGrid& BattleManager::BodiesOf(const Unit& unit) {
    return unit.isAlly ? allyBodies_ : enemyBodies_;
}

bool BattleManager::Choosable(const Unit& unit) {
    return unit.isAlly || unit.Enabled();
}

void BattleManager::RegisterUnit(Unit* unit, bool isAlly) {
    unit->isAlly = isAlly;
    if (isAlly)
        unit->inAllyList = true;
    else
        unit->inEnemyList = true;
    unit->registrationOrder = nextOrder_++;
    const engine::Vec2 at = unit->WorldPosition();
    if (Choosable(*unit)) TargetsOf(*unit).Insert(unit, unit->registrationOrder, at);
    Track(*unit, true);
    if (isAlly) {
        allies_.push_back(unit);
    } else {
        enemies_.push_back(unit);
        OnUnitRegistered.Invoke();
    }
}

void BattleManager::BodyMoved(void* unit, engine::Vec2 objectPosition, engine::Vec2 bodyPosition) {
    if (auto* registry = Instance())
        registry->OnBodyMoved(*static_cast<Unit*>(unit), objectPosition, bodyPosition);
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
        // Only a body in the world is met by rays; one made later is placed by its first move.
        if (on && unit.collider) BodiesOf(unit).Insert(&unit, body->Position());
        return;
    }
    Remove(bodiless_, &unit);
    if (on) bodiless_.push_back(&unit);
}

void BattleManager::Remove(std::vector<Unit*>& list, const Unit* unit) {
    auto it = std::find(list.begin(), list.end(), unit);
    if (it != list.end()) list.erase(it);
}

// A dead unit leaves the lists and the targets; its body keeps its place among the bodies
// while it lasts (its collider is switched off, and rays pass it).
void BattleManager::DeregisterUnit(Unit* unit, bool isAlly) {
    if (isAlly) {
        Remove(allies_, unit);
        unit->inAllyList = IsAlly(unit);
        if (!unit->inAllyList) allyIndex_.Remove(unit);
    } else {
        Remove(enemies_, unit);
        unit->inEnemyList = std::find(enemies_.begin(), enemies_.end(), unit) != enemies_.end();
        if (!unit->inEnemyList) enemyIndex_.Remove(unit);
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
    for (Unit* u : enemies_) {
        u->Object().Destroy();
        u->inEnemyList = false;
    }
    for (Unit* u : allies_) {
        u->Object().Destroy();
        u->inAllyList = false;
    }
    enemies_.clear();
    allies_.clear();
    bodiless_.clear();
    enemyIndex_.Clear();
    allyIndex_.Clear();
    enemyBodies_.Clear();
    allyBodies_.Clear();
}

void BattleManager::Forget(Unit& unit) {
    Track(unit, false);
    unit.inAllyList = unit.inEnemyList = false;
    Remove(allies_, &unit);
    Remove(enemies_, &unit);
    enemyIndex_.Remove(&unit);
    allyIndex_.Remove(&unit);
    enemyBodies_.Remove(&unit);
    allyBodies_.Remove(&unit);
}

size_t BattleManager::CoveredCells() const {
    return allyIndex_.CoveredCells() + enemyIndex_.CoveredCells() + allyBodies_.Rows() +
           enemyBodies_.Rows();
}

void BattleManager::OnUnitMoved(Unit& unit) {
    TargetsOf(unit).Move(&unit, unit.WorldPosition());
}

void BattleManager::OnUnitSwitched(Unit& unit) {
    if (!unit.inEnemyList && !unit.inAllyList) return;
    TargetIndex& targets = TargetsOf(unit);
    const bool listed = unit.indexSlots[unit.isAlly ? 0 : 1].Listed();
    if (Choosable(unit) && !listed)
        targets.Insert(&unit, unit.registrationOrder, unit.WorldPosition());
    else if (!Choosable(unit) && listed)
        targets.Remove(&unit);
}

void BattleManager::OnBodyMoved(Unit& unit, engine::Vec2 objectPosition,
                                engine::Vec2 bodyPosition) {
    TargetsOf(unit).Move(&unit, objectPosition);
    BodiesOf(unit).Move(&unit, bodyPosition);
}

bool BattleManager::SomeoneElseFirstOnRay(const engine::RayProbe& ray, uint32_t layerMask,
                                          const Unit& self) const {
    if (ray.Empty() || layerMask == 0) return false;
    auto onMask = [&](const engine::Collider2D* c) {
        return c && (layerMask & engine::PhysicsLayers::Bit(c->Layer()));
    };
    // Where the ray meets the unit's own collider, if at all; any other collider met before
    // that (or met at all, when the ray misses its own) is the answer, so the first found ends
    // the search.
    const engine::Collider2D* own =
        self.collider ? self.collider : self.Object().GetComponent<engine::Collider2D>();
    const engine::Vec2 a = ray.Start(), b = ray.End(), ab = b - a;
    const float abSqr = ab.SqrLength();
    const float perAbSqr = abSqr > 0 ? 1.0f / abSqr : 0.0f;
    // Whether a body there may be within reach of the ray (a hair more for the rounding of
    // both tests and of the positions the grids were told).
    auto near = [&](engine::Vec2 p, float reach) {
        const engine::Vec2 ap = p - a;
        const float t = std::clamp(ap.Dot(ab) * perAbSqr, 0.0f, 1.0f);
        return (ap - ab * t).SqrLength() <= reach * reach;
    };
    std::optional<float> ownFraction;
    const BodyGrid* ownGrid = allyBodies_.Holds(self)    ? &allyBodies_
                              : enemyBodies_.Holds(self) ? &enemyBodies_
                                                         : nullptr;
    // A ray that starts out of the unit and leads away from it (most of them) misses it.
    if (onMask(own) && (!ownGrid || near(ownGrid->PositionOf(self), own->Reach() + kRayMargin)))
        ownFraction = ray.Enters(*own);
    auto before = [&](const engine::Collider2D* c) {
        if (!onMask(c) || &c->Object() == &self.Object()) return false;
        const auto fraction = ray.Enters(*c);
        if (!fraction) return false;
        return !ownFraction || *fraction < *ownFraction ||
               (*fraction == *ownFraction && c->Order() < own->Order());
    };
    // Only bodies within their reach of the ray can be met.
    const BodyGrid* grids[2] = {&allyBodies_, &enemyBodies_};
    for (int side = 0; side < 2; ++side) {
        if (!(layerMask & sideLayers_[side])) continue;
        const float reach = sideReach_[side] + kRayMargin;
        const engine::Vec2 pad{reach, reach};
        const engine::Vec2 low = engine::Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - pad;
        const engine::Vec2 high = engine::Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} + pad;
        const bool found = grids[side]->AnyAround(low, high, [&](const BodyGrid::Entry& c) {
            const engine::Vec2 p = c.position;
            if (p.y < low.y || p.y > high.y || !near(p, reach)) return false;
            return before(c.unit->collider);
        });
        if (found) return true;
    }
    return false;
}

void BattleManager::SyncIndexes() {
    const uint64_t frame = engine::Time::frameCount();
    if (frame == syncedFrame_) return;
    syncedFrame_ = frame;
    for (Unit* u : bodiless_) TargetsOf(*u).Move(u, u->WorldPosition());
}

}  // namespace game
