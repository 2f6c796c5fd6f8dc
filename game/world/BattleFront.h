#pragma once

#include <optional>

namespace game {

// Where the fight is, in world x: the current stage's living enemies (their mean x; the
// stage's centre once none is left), or, while the army is still
// marching there (from the gate, or from the stage just cleared), a little ahead of its lead
// (the first eighth of the orcs). Nothing before the stages are built.
std::optional<float> BattleFrontX(float ahead = 1.0f);

}  // namespace game
