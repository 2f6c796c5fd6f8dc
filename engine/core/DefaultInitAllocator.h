#pragma once

#include <memory>
#include <new>
#include <utility>

namespace engine {

// An allocator whose containers leave new elements default-initialised instead of
// value-initialised: `resize` on a vector of plain numbers or trivial structs then only makes
// room, for buffers that are written in full right after (a frame's vertices and indices,
// rebuilt every frame, where zeroing them first cost as much as the writing).
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace engine
