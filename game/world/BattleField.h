#pragma once

#include "game/world/StageSpawner.h"

namespace game {

// The battle field: the band of the world the camera always shows (the stages' ground, each
// stage's background kGroundHeight high and centred on the stages' height, with a strip below
// it and the forest edge's first rows above it), and the ground within which every unit's
// feet stay, however hard a crowd pushes: from the orcs' gate to the last stage's end, from
// just above the ground's lower edge to a little under its upper one, so a unit standing
// there is drawn on the field rather than over the forest or the fence.
struct BattleField {
    static constexpr float kGroundHeight = 4.2f;
    static constexpr float kGroundBottom = StageSpawner::kStageHeight - kGroundHeight / 2;
    static constexpr float kGroundTop = StageSpawner::kStageHeight + kGroundHeight / 2;
    static constexpr float kBottom = 0.6f;
    static constexpr float kTop = 5.8f;
    static_assert(kBottom < kGroundBottom && kGroundTop < kTop);
    // A unit's feet; its body is drawn some 0.7 above them.
    static constexpr float kUnitsBottom = kGroundBottom + 0.1f;
    static constexpr float kUnitsTop = kGroundTop - 0.25f;
    // The gate's left end (the gate is 3 wide, left of the first stage at 0) and the tenth
    // stage's right end.
    static constexpr float kUnitsLeft = -2.9f;
    static constexpr float kUnitsRight = 10 * StageSpawner::kStageSpacing - 0.1f;
};

}  // namespace game
