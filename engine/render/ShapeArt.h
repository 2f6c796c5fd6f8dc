#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Vertex.h"

namespace engine {

// A sprite drawn from shapes: coloured triangles around the origin, y up, filling `size`
// (world units for world sprites; for interface images only the aspect counts, the art is
// stretched or fitted to the rect).
struct SpriteArt {
    Vec2 size{1, 1};
    std::vector<Vertex> triangles;
};

// The game's sprites by name, tessellated once on first use. A name without art gets a
// magenta placeholder, so missing art shows on screen instead of vanishing.
struct ShapeArt {
    static const SpriteArt& Get(std::string_view name);
    // For a rect of this shape: framed pieces (panels, buttons, fences) are made for the
    // shape, so corners stay round and frames even; the rest is the same as Get(name).
    static const SpriteArt& Get(std::string_view name, Vec2 shape);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    static const SpriteArt& Placeholder();
};

}  // namespace engine
