#pragma once

#include <cstddef>

namespace engine {

// Asks for the memory of [p, p + bytes) ahead of its use. A crowded frame walks thousands of
// objects scattered over the heap; asking for the next ones early lets their memory arrive
// while the present one is worked on.
inline constexpr size_t kCacheLine = 64;
inline void Prefetch(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(c + at);
}

}  // namespace engine
