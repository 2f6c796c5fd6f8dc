#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SortingGroup;

// Something drawn for its scene object: a tint colour, a visible flag and an order within its
// sorting group (higher drawn in front). The backends draw the concrete kinds.
class Renderer : public Component {
public:
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int order) { sortingOrder_ = order; }
    // The group this renderer is drawn in: the nearest on its object or an ancestor, or null.
    SortingGroup* Group() const;

    bool visible = true;

protected:
    Renderer() = default;

private:
    Color color_ = Color::White();
    int sortingOrder_ = 0;
};

}  // namespace engine
