#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "engine/platform/Files.h"

namespace testing_support {

// While it lives the disk fills up after `room` more bytes: the write that crosses it is
// short, the next fails with ENOSPC.
class FullDisk {
public:
    explicit FullDisk(size_t room) {
        engine::files::SetWriteForTests(
            [room](int fd, const void* data, size_t size) mutable -> ssize_t {
                if (room == 0) {
                    errno = ENOSPC;
                    return -1;
                }
                const size_t n = std::min(size, room);
                room -= n;
                return ::write(fd, data, n);
            });
    }
    ~FullDisk() { engine::files::SetWriteForTests(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace testing_support
