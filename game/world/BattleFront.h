#pragma once

#include <optional>

namespace game {

// Where the view goes by itself, in world x: where the fight is, the current stage's living
// enemies (their mean x; the stage's centre once none is left), or, while the army is still
// marching there (from the gate, or from the stage just cleared), a little ahead of its lead
// (the first eighth of the orcs). But while the current stage is the one the orcs' gate opens
// onto and no orc has gone past the gate's ground, far enough left that the main camera shows
// the whole gate: a new player sees where the orcs come from. Nothing before the stages are
// built.
std::optional<float> BattleFrontX(float ahead = 1.0f);

}  // namespace game
