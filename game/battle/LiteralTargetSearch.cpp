/*
 * Answers target choice and the friend check straight from the registry's lists and the physics
 * world, without the spatial index, and changes neither the unit nor the registry.
 */
#include "game/battle/LiteralTargetSearch.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleManager.h"
#include "game/battle/TargetIndexSearch.h"
#include "game/battle/Unit.h"

namespace game {

Unit* FindTargetLiteral(const Unit& self, float radius, const BattleManager& registry) {
    if (!self.IsAlive) return nullptr;
    const float radiusSqr = radius * radius;
    const bool searcherIsAlly = registry.IsAlly(&self);
    const auto& candidates = searcherIsAlly ? registry.GetEnemies() : registry.GetAllies();
    const engine::Vec2 from = self.WorldPosition();
    struct Passing {
        Unit* unit;
        float distanceSqr;
        float hp;
    };
    std::vector<Passing> passing;
    for (Unit* c : candidates) {
        // The same filter and distance function as the indexed search uses, so the two cannot
        // differ by a rule or by rounding.
        if (!AcceptsAsTarget(searcherIsAlly, *c)) continue;
        const float d2 = TargetDistanceSqr(from, *c);
        // The boundary itself passes, and the negated form also drops a NaN distance.
        if (!(d2 <= radiusSqr)) continue;
        passing.push_back({c, d2, c->CurrentHP});
    }
    // Must be stable: candidates equal in both keys then keep the list's registration order, which
    // is the last tie-break.
    std::stable_sort(passing.begin(), passing.end(), [](const Passing& a, const Passing& b) {
        if (a.distanceSqr != b.distanceSqr) return a.distanceSqr < b.distanceSqr;
        return a.hp < b.hp;
    });
    return passing.empty() ? nullptr : passing.front().unit;
}

bool FriendAheadByRay(const Unit& self, engine::Vec2 direction) {
    auto hit = engine::PhysicsWorld::Of(self.GetEngine())
                   .Raycast(self.LookAheadOrigin(), direction, self.LookAheadReach(),
                            self.alliesLayerMask);
    // Meeting the unit's own collider first counts as a clear way, as does meeting nothing.
    return hit && hit->collider && &hit->collider->Object() != &self.Object();
}

}  // namespace game
