#pragma once

namespace game {

class BattleManager;
class Unit;

// Target choice as a walk over the whole opposing list, sorted: the nearest passing candidate,
// ties to fewer hit points, then to registration order. Unit::FindTarget gives the same answer
// through the registry's spatial index; this is its reference.
Unit* FindTargetLiteral(const Unit& self, float radius, const BattleManager& registry);

}  // namespace game
