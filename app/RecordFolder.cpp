/*
 * Names, lists and thins out the numbered record files in the data directory's records folder.
 * Numbered is the one scan the rest builds on: it gives the records oldest first, which NewRecord
 * needs to find the next number and Prune to know what to drop. Run asks for a new file before the
 * game and prunes again after it, when the file's real size is known.
 */
#include "app/RecordFolder.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "run-";
constexpr const char* kSuffix = ".record";

// The run's number, or 0 for a file that is not a record of ours.
uint64_t NumberOf(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = kPrefix, suffix = kSuffix;
    // At least one character must stand between prefix and suffix: "run-12.record" leaves "12".
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // With digits only, and 18 at most, stoull below can neither throw nor overflow.
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoull(digits);
}

std::vector<std::pair<uint64_t, fs::path>> Numbered(const fs::path& folder) {
    std::vector<std::pair<uint64_t, fs::path>> out;
    std::error_code ec;
    // A folder that cannot be opened yields no entries, so the list is simply empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        if (const uint64_t n = NumberOf(entry.path())) out.emplace_back(n, entry.path());
    }
    // Sorted by number, 10 comes after 9; by name "run-10" would come before "run-9".
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

fs::path RecordFolder::Folder(const fs::path& dataDir) {
    return dataDir / "records";
}

std::vector<fs::path> RecordFolder::List(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& [n, path] : Numbered(folder)) out.push_back(std::move(path));
    return out;
}

fs::path RecordFolder::NewRecord(const fs::path& dataDir) {
    const fs::path folder = Folder(dataDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const auto records = Numbered(folder);
    // One past the highest, gaps left alone: 3 and 7 give 8, so the new run sorts as the newest.
    const uint64_t next = records.empty() ? 1 : records.back().first + 1;
    const fs::path file = folder / (kPrefix + std::to_string(next) + kSuffix);
    Prune(folder, file);
    return file;
}

std::vector<size_t> RecordFolder::ToDrop(const std::vector<uintmax_t>& olderSizes,
                                         uintmax_t currentSize, size_t keep, uintmax_t maxBytes) {
    std::vector<size_t> drop;
    uintmax_t total = currentSize;
    // The current record takes the first place, so a keep of 3 leaves room for two older ones.
    size_t kept = 1;
    // Newest first: they stay while they fit; from the first that does not, all older go.
    bool dropping = false;
    // With sizes 10, 90, 30, a current size of 20 and a limit of 100, the 30 stays (total 50), the
    // 90 goes, and the 10 goes too although it would fit. The result is the indexes 1 and 0.
    for (size_t i = olderSizes.size(); i-- > 0;) {
        if (!dropping && kept < keep && total + olderSizes[i] <= maxBytes) {
            ++kept;
            total += olderSizes[i];
            continue;
        }
        dropping = true;
        drop.push_back(i);
    }
    return drop;
}

void RecordFolder::Prune(const fs::path& folder, const fs::path& current) {
    std::error_code ec;
    uintmax_t currentSize = fs::exists(current, ec) ? fs::file_size(current, ec) : 0;
    // On failure file_size gives the largest possible number, which would spoil the total.
    if (ec) currentSize = 0;
    std::vector<fs::path> older;
    std::vector<uintmax_t> sizes;
    for (auto& [n, path] : Numbered(folder)) {
        if (path == current) continue;
        const uintmax_t size = fs::file_size(path, ec);
        older.push_back(std::move(path));
        // Added even when the size is unknown, because ToDrop's indexes must match those of older.
        sizes.push_back(ec ? 0 : size);
    }
    for (size_t i : ToDrop(sizes, currentSize)) fs::remove(older[i], ec);
}

}  // namespace app
