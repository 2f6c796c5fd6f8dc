/*
 * Reads both variables afresh on each call; one set to an empty string counts as absent.
 */
#include "engine/platform/Display.h"

#include <cstdlib>

namespace engine {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace engine
