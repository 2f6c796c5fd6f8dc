/*
 * Compares the screen size with the remembered one on each frame and raises a shared event when
 * either side differs.
 */
#include "vorn/utils/ScreenStatus.h"

#include "engine/input/Screen.h"

namespace Vorn {

engine::Event<> ScreenStatus::onResolutionChanged;

float ScreenStatus::horizontalRatio() {
    return float(engine::Screen::width()) / float(engine::Screen::height());
}

float ScreenStatus::verticalRatio() {
    return float(engine::Screen::height()) / float(engine::Screen::width());
}

void ScreenStatus::OnCreated() {
    // The starting size is recorded here, so the first frame does not report it as a change.
    _currentWidth = engine::Screen::width();
    _currentHeight = engine::Screen::height();
}

void ScreenStatus::OnFrame() {
    int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == _currentWidth && h == _currentHeight) return;
    _currentWidth = w;
    _currentHeight = h;
    onResolutionChanged.Invoke();
}

}  // namespace Vorn
