#pragma once

#include "engine/core/Math.h"

namespace engine {

// One corner of a coloured triangle; meshes are plain triangle lists (three vertices each), so
// a backend draws them as they come.
struct Vertex {
    Vec2 position;
    Color color;
};

}  // namespace engine
