#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class FitText;

// Whether a screen of this size is laid out on its side: the base to the left of the field.
inline bool IsLandscape(engine::Vec2 screenPixels) {
    return screenPixels.y > 0 && screenPixels.x / screenPixels.y >= 1.15f;
}

// Places the rects of one piece of interface one way upright and another on a screen's side,
// and follows the screen as it turns: for what is made from a template (an upgrade row), which
// the scene's layout cannot reach. Only the vertical place changes: upright rows are narrow
// and tall, so their lines wrap; on the side they are wide and each line takes one.
class OrientationLayout : public engine::Component {
public:
    struct Entry {
        engine::RectTransform* rect = nullptr;
        float uprightY = 0, uprightHeight = 0;
        float wideY = 0, wideHeight = 0;
        bool heightOnly = false;  // a layout group places it
        FitText* fit = nullptr;   // the lines its label may take
        int uprightLines = 1, wideLines = 1;
    };
    std::vector<Entry> entries;

    void Apply(bool landscape);

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    int applied_ = -1;  // 0 upright, 1 wide
};

}  // namespace game
