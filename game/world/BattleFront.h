#pragma once

#include <optional>

namespace engine {
class SceneObject;
}

namespace game {

// Where the fight is, in world x: the current stage's living enemies (their mean x; the
// stage's centre once none is left), or, while the army is still
// marching there (from the gate, or from the stage just cleared), a little ahead of its lead
// (the first eighth of the orcs). Nothing before the stages are built.
std::optional<float> BattleFrontX(float ahead = 1.0f);

// Where the view's left edge goes so a new player sees where the orcs will come from: just
// left of the gate's drawing (`gateHalfWidth` each side of its x), while no orc is on the
// field and the current stage is the one the gate opens onto. Nothing otherwise, so a
// fight further on is never pulled back to it.
std::optional<float> GateViewEdge(const engine::SceneObject& gate, float gateHalfWidth);

}  // namespace game
