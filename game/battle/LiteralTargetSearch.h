#pragma once

#include "engine/core/Math.h"

namespace game {

class BattleManager;
class Unit;

// Target choice as a walk over the whole opposing list, sorted: the nearest passing candidate,
// ties to fewer hit points, then to registration order. Unit::FindTarget gives the same answer
// through the registry's spatial index; this is its reference.
Unit* FindTargetLiteral(const Unit& self, float radius, const BattleManager& registry);

// The look-ahead of a move as a physics ray cast on the unit's own side's layers: whether the
// collider it meets first belongs to someone else. Unit::FriendAhead gives the same answer
// through the registry's index.
bool FriendAheadByRay(const Unit& self, engine::Vec2 direction);

}  // namespace game
