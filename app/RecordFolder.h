#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace app {

// The records of the last runs, in the data directory's "records" folder as run-<n>.record,
// numbered on from the highest there. At most kKeep runs and kMaxBytes of them together stay,
// the oldest dropped first; the current run's always stays.
struct RecordFolder {
    static constexpr size_t kKeep = 3;
    static constexpr uintmax_t kMaxBytes = 4u << 20;

    static std::filesystem::path Folder(const std::filesystem::path& dataDir);
    // The file for a new run's record (the folder made, older records dropped to leave it
    // room).
    static std::filesystem::path NewRecord(const std::filesystem::path& dataDir);
    // Drops the oldest records beyond the bounds, counting `current` (which stays).
    static void Prune(const std::filesystem::path& folder, const std::filesystem::path& current);
    // The records there, oldest first.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& folder);

    // The rule itself, for any place that keeps records: of the older runs' sizes (oldest
    // first) beside the current run's, the indexes of those to drop.
    static std::vector<size_t> ToDrop(const std::vector<uintmax_t>& olderSizes,
                                      uintmax_t currentSize, size_t keep = kKeep,
                                      uintmax_t maxBytes = kMaxBytes);
};

}  // namespace app
