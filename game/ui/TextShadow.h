#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// A dark copy of a label, drawn under it and a little below it: the label stays readable over
// whatever passes behind it (the walkers crowding the portal and the barracks). It sits on the
// label's object and follows the label's text, size and visibility.
class TextShadow : public engine::Component {
public:
    engine::Text* label = nullptr;
    engine::Text* shadow = nullptr;

    void Follow();

protected:
    void OnFrame() override { Follow(); }
    void OnEnabled() override { Show(true); }
    void OnDisabled() override { Show(false); }

private:
    void Show(bool on);
    uint64_t seen_ = 0;
    int seenSize_ = -1;
};

}  // namespace game
