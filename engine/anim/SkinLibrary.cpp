/*
 * Finds the skeleton data that holds a named skin, through one process-wide index. Find fills the
 * index from the .json files directly in the skeletons directory whenever it is empty, then
 * searches it. Clear empties it, so the next Find walks the directory again.
 */
#include "engine/anim/SkinLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/SkeletonCache.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Index() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> index;
    return index;
}

void Build() {
    auto& index = Index();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(AssetsDirectory() / "skeletons", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and emplace keeps the first entry for a name. Sorting makes
    // the same file win each time two files share a skin name.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        try {
            auto data = SkeletonCache::Get(file);
            for (const auto& skin : data->skins)
                if (skin.name != "default") index.emplace(skin.name, data);
        } catch (const std::exception& e) {
            // A file that throws is logged and passed over, so the later ones still get indexed.
            Log::Error(std::string("SkinLibrary: ") + e.what());
        }
    }
}

}  // namespace

std::shared_ptr<const SkeletonData> SkinLibrary::Find(std::string_view skin) {
    if (Index().empty()) Build();
    auto it = Index().find(skin);
    return it == Index().end() ? nullptr : it->second;
}

void SkinLibrary::Clear() {
    Index().clear();
}

}  // namespace engine
