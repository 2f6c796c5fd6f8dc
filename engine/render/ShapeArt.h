#pragma once

#include <cstdint>
#include <memory>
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

    // The same triangles with each corner once (a corner is often shared by two or three
    // triangles of the art): fewer corners to place and send each frame. Made on first use.
    struct Mesh {
        struct Rgba8 {
            uint8_t r, g, b, a;
        };
        std::vector<Vec2> points;
        std::vector<Rgba8> colors;      // the colour of each point, as bytes
        std::vector<uint16_t> indices;  // three a triangle, in the art's order
    };
    // Empty when the corners would not fit 16-bit indices.
    const Mesh& Indexed() const;

private:
    mutable std::shared_ptr<const Mesh> mesh_;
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
