#pragma once

#include "game/world/StageSpawner.h"

namespace game {

// The battle field's height: the band of the world the camera always shows, and within which
// every unit's centre stays, however hard a crowd pushes. It holds the stages' ground (each
// stage's background kGroundHeight high, centred on the stages' height) with a strip below it
// and the forest edge's first rows above it, where orcs flank a stage's top row.
struct BattleField {
    static constexpr float kGroundHeight = 4.2f;
    static constexpr float kGroundBottom = StageSpawner::kStageHeight - kGroundHeight / 2;
    static constexpr float kGroundTop = StageSpawner::kStageHeight + kGroundHeight / 2;
    static constexpr float kBottom = 0.6f;
    static constexpr float kTop = 5.8f;
    static_assert(kBottom < kGroundBottom && kGroundTop < kTop);
};

}  // namespace game
