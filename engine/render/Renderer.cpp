/*
 * Looks a renderer's sorting group up afresh on each call, storing nothing.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SortingGroup.h"

namespace engine {

SortingGroup* Renderer::Group() const {
    return Object().GetComponentInParent<SortingGroup>();
}

}  // namespace engine
