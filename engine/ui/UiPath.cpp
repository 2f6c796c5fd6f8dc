/*
 * Turns a path's stored points into positions that can be handed to a walker. The path object's
 * rect is looked up on each call and nothing is cached, so answers follow its present place and
 * scale.
 */
#include "engine/ui/UiPath.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 UiPath::InParent(Vec2 local) const {
    const RectTransform* r = Object().GetComponent<RectTransform>();
    if (!r) return local;
    Vec2 s = r->localScale();
    // Scale is applied before the offset, which is already in the parent's units: point (10, 0) at
    // scale 2 in a rect at (100, 50) gives (120, 50).
    return Vec2{local.x * s.x, local.y * s.y} + r->PositionInParent();
}

Vec2 UiPath::Point(size_t index) const {
    if (index >= localPoints.size())
        throw IndexOutOfRangeError("Path point " + std::to_string(index) + " of " +
                                   std::to_string(localPoints.size()));
    return InParent(localPoints[index]);
}

std::vector<Vec2> UiPath::Points() const {
    std::vector<Vec2> out;
    out.reserve(localPoints.size());
    for (Vec2 p : localPoints) out.push_back(InParent(p));
    return out;
}

std::vector<Vec2> UiPath::PointsFor(const RectTransform& walker) const {
    const RectTransform* r = Object().GetComponent<RectTransform>();
    const RectTransform* space = walker.ParentRect();
    std::vector<Vec2> out;
    out.reserve(localPoints.size());
    for (Vec2 p : localPoints) {
        // The walker may hang under another parent than the path, so canvas space is the common
        // ground.
        Vec2 canvas = r ? r->LocalToCanvas(p) : p;
        auto inParent = space ? space->CanvasToLocal(canvas) : std::optional<Vec2>(canvas);
        // A parent shrunk to nothing has no meaningful point; keep the walker at its anchor.
        out.push_back(inParent ? *inParent - walker.AnchorReference() : Vec2{});
    }
    return out;
}

}  // namespace engine
