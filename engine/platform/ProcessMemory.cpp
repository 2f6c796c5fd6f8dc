#include "engine/platform/ProcessMemory.h"

#include <unistd.h>

#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define PH_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PH_SANITIZER_ALLOCATOR 1
#endif
#endif

#if defined(PH_SANITIZER_ALLOCATOR)
// From the sanitizer runtime (its allocator replaces malloc, so glibc's counts stay empty).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

std::optional<size_t> ResidentBytes() {
    // statm: total and resident size in pages.
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    if (!(statm >> total >> resident)) return std::nullopt;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return std::nullopt;
    return resident * size_t(page);
}

std::optional<size_t> HeapBytesInUse() {
#if defined(PH_SANITIZER_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Small blocks in use plus the large ones malloc mapped on their own.
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return std::nullopt;
#endif
}

}  // namespace engine
