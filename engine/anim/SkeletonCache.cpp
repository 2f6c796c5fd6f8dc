#include "engine/anim/SkeletonCache.h"

#include <map>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::map<std::filesystem::path, std::shared_ptr<const SkeletonData>>& Files() {
    static std::map<std::filesystem::path, std::shared_ptr<const SkeletonData>> files;
    return files;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonCache::Get(const std::filesystem::path& path) {
    const std::filesystem::path full =
        (path.is_absolute() ? path : AssetsDirectory() / path).lexically_normal();
    auto& files = Files();
    if (auto it = files.find(full); it != files.end()) return it->second;
    auto data = SkeletonData::Load(full);
    files.emplace(full, data);
    return data;
}

void SkeletonCache::Clear() {
    Files().clear();
}

}  // namespace engine
