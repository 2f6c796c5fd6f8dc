#pragma once

#include <functional>

struct SDL_Window;

namespace engine::x11 {

// Xlib ends the process on any protocol error (a window destroyed under the game gives
// BadWindow or BadDrawable at the next draw) and on a lost connection (the X server gone),
// with nothing saved. Install takes over both for the X connection SDL uses, when its video
// driver is X11: an error about the game's window (it is gone) marks the window lost, so the
// game can quit as usual, and other errors are logged; a lost connection calls
// onConnectionLost, which must make the final commit, and ends the process with the status it
// returns (Xlib cannot go on without its connection).
void Install(SDL_Window* window, std::function<int()> onConnectionLost);
// Whether an X error said the window is gone since Install.
bool WindowLost();

}  // namespace engine::x11
