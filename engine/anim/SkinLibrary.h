#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/SkeletonData.h"

namespace engine {

// Which skeleton file holds a skin: every unit family has a rig of its own, and a unit knows
// only its skin's name.
struct SkinLibrary {
    // The skeleton of assets/skeletons/ that has a skin of this name, or nullptr.
    static std::shared_ptr<const SkeletonData> Find(std::string_view skin);
    static void Clear();
};

}  // namespace engine
