#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// Every write of the engine's files goes through this one call, so a test can make the disk
// fill up (a short write, then ENOSPC) without a full file system at hand.
using WriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;
// nullptr restores the plain ::write.
void SetWriteForTests(WriteCall write);

// Writes all of data; false with errno set when a write failed.
bool WriteAll(int fd, std::string_view data);

// Appends text at the end of the file (created if missing), wholly or not at all: after a
// failed or short write the file is cut back to its old length. Empty, or what went wrong.
std::string AppendWhole(const std::filesystem::path& file, std::string_view text);

// Cuts off a last line that has no line feed (what a crash or full disk mid-append leaves);
// the bytes dropped, or none when the file could not be read or cut.
std::optional<size_t> DropTornLastLine(const std::filesystem::path& file);

}  // namespace engine::files
