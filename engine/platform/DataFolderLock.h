#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Keeps one copy of the game per data folder: an exclusive lock on "<folder>/lock", taken
// once without waiting and held while this object lives. The kernel drops the lock when the
// process ends, however it ends, so a killed copy never blocks the next start; the file
// itself stays and means nothing on its own.
class DataFolderLock {
public:
    enum class State {
        Held,  // this process holds the folder
        Busy,  // another process holds it
        // No lock could be taken (a folder that cannot be made or written, a file system
        // without locks): nothing is known about other copies.
        Failed,
    };
    static constexpr const char* kFileName = "lock";

    // Creates the folder when it is missing.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Busy: the process id the holder wrote into the file, 0 when it cannot be read.
    long HolderPid() const { return holderPid_; }
    // Failed: why.
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    State state_ = State::Failed;
    long holderPid_ = 0;
    std::string problem_;
};

}  // namespace engine
