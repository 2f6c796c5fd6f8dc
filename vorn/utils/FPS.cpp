/*
 * Counts frames against a one-second countdown of unscaled time, so slowing or pausing the game
 * does not stretch it.
 */
#include "vorn/utils/FPS.h"

#include <string>

#include "engine/core/Engine.h"

namespace Vorn {

void FPS::OnFrame() {
    ++_frameCount;
    _tickTimeLeft -= engine::Time::unscaledDeltaTime();
    if (_tickTimeLeft < 0) {
        _tickTimeLeft = 1;
        if (_text) _text->text(std::to_string(_frameCount));
        _frameCount = 0;
    }
}

}  // namespace Vorn
