/*
 * Finds the rect through the owning object at each call, storing no pointer.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return Object().GetComponent<RectTransform>();
}

}  // namespace engine
