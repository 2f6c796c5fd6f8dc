#pragma once

#include <optional>

namespace game {

// Where the fight is, in world x: the current stage's centre, or, while the army is still
// marching there (from the gate, or from the stage just cleared), a little ahead of its lead
// (three quarters of the orcs behind). Nothing before the stages are built.
std::optional<float> BattleFrontX(float ahead = 1.0f);

}  // namespace game
