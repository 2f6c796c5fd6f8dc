#pragma once

namespace engine {

// Whether a window could be shown here: a display server is named in the environment.
bool HasDisplay();

}  // namespace engine
