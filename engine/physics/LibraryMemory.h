#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// The physics library's own allocations (see LibraryMemory.cpp). Its step solves each group of
// touching bodies with arrays from a fixed 100 KB stack; a melee of a few hundred units
// overflows it and the library asks for those arrays afresh every step, 64 to 256 KB at a
// time. Large blocks it gives back are kept here for its next request.
struct LibraryMemoryStats {
    uint64_t largeRequests = 0;  // requests of kLargeBlock bytes or more
    uint64_t largeReused = 0;    // ... served from a kept block
    size_t keptBytes = 0;        // held for reuse right now
};

inline constexpr size_t kLargeBlock = 16 * 1024;
inline constexpr size_t kMaxKeptBytes = 4 * 1024 * 1024;

// Zero on the web build, which compiles the library with the program and keeps its allocator.
LibraryMemoryStats PhysicsLibraryMemory();

#if !defined(__EMSCRIPTEN__)
// The library's allocator, as PhysicsWorld.cpp hands its calls over.
void* LibraryAllocate(int32_t size);
void LibraryFree(void* mem);
#endif

}  // namespace engine
