#pragma once

#include <cstddef>
#include <optional>

namespace engine {

// The resident memory of this process in bytes, where the platform tells it (Linux); none
// elsewhere (the browser).
std::optional<size_t> ResidentBytes();

// The bytes the program holds allocated right now (its live heap, without what the allocator
// keeps free), where the allocator tells it: glibc's malloc, or the sanitizers' allocator in a
// sanitizer build; none elsewhere. Unlike the resident size it falls when memory is freed.
std::optional<size_t> HeapBytesInUse();

}  // namespace engine
