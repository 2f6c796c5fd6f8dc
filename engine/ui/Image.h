#pragma once

#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or a plain colour, with no sprite name) stretched over its rect, tinted by the
// colour. It catches the pointer unless raycastTarget is off.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}
    explicit Image(Sprite s) : Graphic(true), sprite_(std::move(s)) {}

    const Sprite& sprite() const { return sprite_; }
    void sprite(Sprite s) { sprite_ = std::move(s); }
    // Fits the sprite inside the rect at its own aspect instead of stretching it.
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool on) { preserveAspect_ = on; }

private:
    Sprite sprite_;
    bool preserveAspect_ = false;
};

}  // namespace engine
