/*
 * Maps tween progress onto linear or quadratic curves.
 */
#include "engine/tween/Ease.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Default:
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        // The halves meet at 0.5; at t = 0.75, u is 0.5 and the result 0.875.
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            float u = -2 * t + 2;
            return 1 - u * u / 2;
        }
    }
    return t;
}

}  // namespace engine
