#pragma once

#include "engine/core/Component.h"

namespace engine {

// Draws the renderers of its object and its children together, as one layer ordered against
// other groups by sortingOrder (higher in front); within it, each renderer's own order counts.
class SortingGroup : public Component {
public:
    SortingGroup() = default;
    explicit SortingGroup(int order) : sortingOrder_(order) {}

    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int order) { sortingOrder_ = order; }

private:
    int sortingOrder_ = 0;
};

}  // namespace engine
