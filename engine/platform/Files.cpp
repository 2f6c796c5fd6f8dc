/*
 * Appends text to files and repairs torn endings through raw descriptors, so that a line is either
 * complete or gone. AppendWhole notes the length before it writes and cuts back to it when the
 * write fails; DropTornLastLine looks for the last line feed afterwards, for an append that never
 * got as far as its own cut. WriteAll does the writing through the replaceable call and leaves the
 * cause of a failure in errno, which the callers turn into text.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine::files {
namespace {

WriteCall& CurrentWrite() {
    static WriteCall write;
    return write;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so its error can be seen.
    int Close() {
        int result = ::close(fd_);
        // Forgotten even when close fails, so the destructor cannot close a number that may
        // already belong to another file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string Why(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

void SetWriteForTests(WriteCall write) {
    CurrentWrite() = std::move(write);
}

bool WriteAll(int fd, std::string_view data) {
    const WriteCall& custom = CurrentWrite();
    while (!data.empty()) {
        ssize_t written =
            custom ? custom(fd, data.data(), data.size()) : ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero progress would repeat this loop forever, and it sets no errno, so one is supplied
        // for the caller.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        // A short write is no failure: with 4 of 10 bytes taken, the next round offers the other
        // 6.
        data.remove_prefix(size_t(written));
    }
    return true;
}

std::string AppendWhole(const std::filesystem::path& file, std::string_view text) {
    Fd fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Why("cannot open " + file.string());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Why("cannot look at " + file.string());
    if (!WriteAll(fd.get(), text)) {
        // Built before the cut, because ftruncate may overwrite errno.
        std::string problem = Why("cannot write " + file.string());
        // Nothing of a line may stay half written.
        if (::ftruncate(fd.get(), info.st_size) != 0)
            problem += "; " + Why("and cannot cut it back");
        return problem;
    }
    if (fd.Close() != 0) return Why("cannot close " + file.string());
    return "";
}

std::optional<size_t> DropTornLastLine(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Back from the end, a block at a time, to the last line feed.
    off_t end = info.st_size;
    // Stays 0 when no line feed turns up, so a file holding just one torn line is emptied.
    off_t keep = 0;
    char block[4096];
    for (off_t at = end; at > 0;) {
        // A file of 5000 bytes is searched from 904 to 5000 first, then from 0 to 904.
        const off_t from = at > off_t(sizeof block) ? at - off_t(sizeof block) : 0;
        const ssize_t got = ::pread(fd.get(), block, size_t(at - from), from);
        if (got != at - from) return std::nullopt;
        const void* found = ::memrchr(block, '\n', size_t(got));
        if (found) {
            // The line feed itself is kept: in "ab\ncd" it sits at 2, so keep is 3 and two bytes
            // go.
            keep = from + (static_cast<const char*>(found) - block) + 1;
            break;
        }
        at = from;
    }
    if (keep == end) return 0;
    if (::ftruncate(fd.get(), keep) != 0) return std::nullopt;
    return size_t(end - keep);
}

}  // namespace engine::files
