#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// An ordered list of points drawn on the interface, for walkers to follow.
// localPoints are in the local space of the path object's rect (canvas units from its pivot,
// y up), so the path moves and scales with that rect. Points() answers them in the local space
// of the path object's parent (from the parent's pivot): the anchored positions of a sibling
// walker anchored at the parent's pivot (anchors at (0.5, 0.5) under a centred parent).
// PointsFor gives them as anchored positions of any walker, wherever it hangs and is anchored.
// An object without a rect passes its points on unchanged.
class UiPath : public Component {
public:
    UiPath() = default;
    explicit UiPath(std::vector<Vec2> points) : localPoints(std::move(points)) {}

    size_t count() const { return localPoints.size(); }
    // Throws IndexOutOfRangeError outside [0, count).
    Vec2 Point(size_t index) const;
    std::vector<Vec2> Points() const;
    std::vector<Vec2> PointsFor(const RectTransform& walker) const;

    std::vector<Vec2> localPoints;

private:
    Vec2 InParent(Vec2 local) const;
};

}  // namespace engine
