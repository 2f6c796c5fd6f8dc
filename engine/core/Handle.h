#pragma once

#include <memory>

namespace engine {

// Held by its object alone and watched by the object's handles: it expires as the object
// goes.
struct Anchor {};

// Base of everything a handle can point at (scene objects and components).
class Trackable {
public:
    Trackable() : anchor_(std::make_shared<Anchor>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { anchor_.reset(); }

    const std::shared_ptr<Anchor>& GetAnchor() const { return anchor_; }

private:
    std::shared_ptr<Anchor> anchor_;
};

// A weak reference that tells whether its object still exists. Outliving the object is fine:
// Get() then answers nullptr.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : ptr_(object) {
        if (object) anchor_ = static_cast<const Trackable*>(object)->GetAnchor();
    }

    // Reads the anchor's count without taking a reference: handles live on the main thread.
    T* Get() const { return anchor_.expired() ? nullptr : ptr_; }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        anchor_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }

private:
    std::weak_ptr<Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace engine
