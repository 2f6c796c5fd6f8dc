#include "engine/physics/LibraryMemory.h"

#if !defined(__EMSCRIPTEN__)
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace engine {
namespace {

// Every block starts with its capacity, so a freed block knows whether it may be kept.
// 16 bytes keep the library's data as aligned as malloc's.
struct alignas(16) BlockHead {
    size_t capacity;  // 0: a small block, straight back to the system
};

struct Kept {
    std::mutex mutex;
    std::vector<BlockHead*> blocks;
    LibraryMemoryStats stats;
};

Kept& Store() {
    // Never destroyed: the library may free after exit. Room for every block that can be kept,
    // so keeping one never allocates.
    static Kept* store = [] {
        auto* s = new Kept();
        s->blocks.reserve(kMaxKeptBytes / kLargeBlock);
        return s;
    }();
    return *store;
}

size_t RoundedUp(size_t n) {
    size_t capacity = kLargeBlock;
    while (capacity < n) capacity *= 2;
    return capacity;
}

void* Body(BlockHead* head) {
    return head + 1;
}

}  // namespace

LibraryMemoryStats PhysicsLibraryMemory() {
    Kept& store = Store();
    std::lock_guard lock(store.mutex);
    return store.stats;
}

void* LibraryAllocate(int32_t size) {
    const size_t n = size > 0 ? size_t(size) : 1;
    if (n < kLargeBlock) {
        auto* head = static_cast<BlockHead*>(std::malloc(sizeof(BlockHead) + n));
        if (!head) throw std::bad_alloc();
        head->capacity = 0;
        return Body(head);
    }
    const size_t capacity = RoundedUp(n);
    Kept& store = Store();
    {
        std::lock_guard lock(store.mutex);
        ++store.stats.largeRequests;
        // Only a block of the request's own size class: the library keeps some blocks for
        // the world's life (its small-object chunks, its tree), and one of those taking a
        // solver block many times its size would hold that memory for good.
        for (size_t i = 0; i < store.blocks.size(); ++i) {
            BlockHead* b = store.blocks[i];
            if (b->capacity != capacity) continue;
            store.blocks[i] = store.blocks.back();
            store.blocks.pop_back();
            store.stats.keptBytes -= capacity;
            ++store.stats.largeReused;
            return Body(b);
        }
    }
    auto* head = static_cast<BlockHead*>(std::malloc(sizeof(BlockHead) + capacity));
    if (!head) throw std::bad_alloc();
    head->capacity = capacity;
    return Body(head);
}

void LibraryFree(void* mem) {
    if (!mem) return;
    BlockHead* head = static_cast<BlockHead*>(mem) - 1;
    if (head->capacity != 0) {
        Kept& store = Store();
        std::lock_guard lock(store.mutex);
        if (store.stats.keptBytes + head->capacity <= kMaxKeptBytes) {
            store.blocks.push_back(head);
            store.stats.keptBytes += head->capacity;
            return;
        }
    }
    std::free(head);
}

}  // namespace engine

#else

namespace engine {
LibraryMemoryStats PhysicsLibraryMemory() {
    return {};
}
}  // namespace engine

#endif
