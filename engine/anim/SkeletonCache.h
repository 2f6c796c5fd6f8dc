#pragma once

#include <filesystem>
#include <memory>

#include "engine/anim/SkeletonData.h"

namespace engine {

// Skeleton files loaded once and shared. Relative paths are under AssetsDirectory()
// ("skeletons/orcs.json"). A file that fails to load is not kept, so each Get reports it.
struct SkeletonCache {
    static std::shared_ptr<const SkeletonData> Get(const std::filesystem::path& path);
    static void Clear();
};

}  // namespace engine
