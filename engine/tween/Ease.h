#pragma once

namespace engine {

// How a tween moves from its start to its end. Default is OutQuad, the usual tween default.
enum class Ease { Default, Linear, OutQuad, InOutQuad };

// The eased progress for t in [0, 1]; t outside is clamped. Every ease maps 0 to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
