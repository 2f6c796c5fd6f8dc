#include "engine/anim/SkeletonCache.h"

#include <map>
#include <string>
#include <unordered_map>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::map<std::filesystem::path, std::shared_ptr<const SkeletonData>>& Files() {
    static std::map<std::filesystem::path, std::shared_ptr<const SkeletonData>> files;
    return files;
}

// The same files by the path as asked (with the assets directory it was asked under): every
// unit and walker made asks for its skeleton, and normalising a path costs more than the rest.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Asked() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> asked;
    return asked;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonCache::Get(const std::filesystem::path& path) {
    const bool absolute = path.is_absolute();
    std::string key = absolute ? std::string() : AssetsDirectory().native();
    key += '\0';
    key += path.native();
    auto& asked = Asked();
    if (auto it = asked.find(key); it != asked.end()) return it->second;
    const std::filesystem::path full =
        (absolute ? path : AssetsDirectory() / path).lexically_normal();
    auto& files = Files();
    std::shared_ptr<const SkeletonData> data;
    if (auto it = files.find(full); it != files.end()) {
        data = it->second;
    } else {
        data = SkeletonData::Load(full);
        files.emplace(full, data);
    }
    asked.emplace(std::move(key), data);
    return data;
}

void SkeletonCache::Clear() {
    Files().clear();
    Asked().clear();
}

}  // namespace engine
