#pragma once

#include <string>
#include <utility>

#include "engine/render/Renderer.h"

namespace engine {

// A named piece of shape art; the backend knows how each name is drawn.
struct Sprite {
    std::string name;

    bool operator==(const Sprite&) const = default;
};

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

    Sprite sprite;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
