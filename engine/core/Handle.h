#pragma once

#include <cstdint>
#include <vector>

namespace engine {

namespace tracking {

// Every trackable object holds a slot of one table for its lifetime; the slot's generation
// changes when the object goes, so a handle that remembers (slot, generation) can tell. The
// table is a few bytes per object in one array: asking a handle costs one read that is
// usually in cache, and objects need no allocation of their own for it.
struct Table {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> free;
};
inline Table* table = nullptr;  // made at the first object, never destroyed

uint32_t Take();
void Release(uint32_t slot);
inline uint32_t Generation(uint32_t slot) {
    return table->generations[slot];
}

}  // namespace tracking

// Base of everything a handle can point at (scene objects and components).
class Trackable {
public:
    Trackable() : slot_(tracking::Take()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { tracking::Release(slot_); }

    uint32_t TrackingSlot() const { return slot_; }

private:
    uint32_t slot_;
};

// A weak reference that tells whether its object still exists. Outliving the object is fine:
// Get() then answers nullptr. Handles live on the main thread, as their objects do.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : ptr_(object) {
        if (!object) return;
        slot_ = static_cast<const Trackable*>(object)->TrackingSlot();
        generation_ = tracking::Generation(slot_);
    }

    T* Get() const { return ptr_ && tracking::Generation(slot_) == generation_ ? ptr_ : nullptr; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { ptr_ = nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
