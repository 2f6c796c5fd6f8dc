#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    // flock, not fcntl: its lock belongs to this open file, so it is neither shared with nor
    // dropped by other opens of the file in the same process.
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        // Only for the message of a second copy: a process id not written costs nothing.
        const std::string pid = std::to_string(::getpid()) + "\n";
        const bool written = ::ftruncate(fd_, 0) == 0 &&
                             ::pwrite(fd_, pid.data(), pid.size(), 0) == ssize_t(pid.size());
        (void)written;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::Busy;
        char text[32] = {};
        if (::pread(fd_, text, sizeof text - 1, 0) > 0) holderPid_ = std::strtol(text, nullptr, 10);
    } else {
        problem_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
