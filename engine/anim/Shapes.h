#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::shapes {

// Ear-clipping triangulation of a simple polygon of either winding. Appends three indices a
// triangle (n - 2 triangles); false when the outline is degenerate or crosses itself.
bool Triangulate(const std::vector<Vec2>& outline, std::vector<uint16_t>& triangles);

// The outline of a rounded rectangle centred at the origin, counter-clockwise: `segments`
// steps per corner (four points without a corner radius).
std::vector<Vec2> RoundedRectOutline(Vec2 size, float cornerRadius, int segments);

// A coarser outline of the same rounded rectangle: each corner's arc replaced by `points`
// (at least 1) corners of lines touching it, so the straight sides keep their place and the
// outline strays at most r (1 / cos(45° / points) - 1) outside the arc. One point a corner is
// the plain rectangle.
std::vector<Vec2> RoundedRectCutOutline(Vec2 size, float cornerRadius, int points);

}  // namespace engine::shapes
