#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

// A growable array of plain elements whose new room is left unwritten: for buffers that are
// rebuilt in full again and again (a frame's vertices and indices), where a vector's zeroing
// of every new element cost as much as the writing that follows. Keeps its memory when cleared.
template <typename T>
class RawArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RawArray() = default;
    RawArray(const RawArray& other) { *this = other; }
    RawArray& operator=(const RawArray& other) {
        if (this != &other) {
            clear();
            if (!other.empty())
                std::memcpy(Grow(other.size()), other.data(), other.size() * sizeof(T));
        }
        return *this;
    }
    // A moved-from array is empty.
    RawArray(RawArray&& other) noexcept { *this = std::move(other); }
    RawArray& operator=(RawArray&& other) noexcept {
        if (this != &other) {
            items_ = std::move(other.items_);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return items_.get(); }
    const T* data() const { return items_.get(); }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    const T& at(size_t i) const {
        if (i >= size_) throw std::out_of_range("RawArray::at");
        return items_[i];
    }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }

    void clear() { size_ = 0; }
    // Room for n more elements at the end, unwritten.
    T* Grow(size_t n) {
        if (size_ + n > capacity_) {
            size_t capacity = capacity_ ? capacity_ : 256;
            while (capacity < size_ + n) capacity *= 2;
            std::unique_ptr<T[]> items(new T[capacity]);  // default-initialised: left unwritten
            if (size_) std::memcpy(items.get(), items_.get(), size_ * sizeof(T));
            items_ = std::move(items);
            capacity_ = capacity;
        }
        T* room = items_.get() + size_;
        size_ += n;
        return room;
    }
    // Drops the last n elements.
    void Shrink(size_t n) { size_ -= n < size_ ? n : size_; }

private:
    std::unique_ptr<T[]> items_;
    size_t size_ = 0, capacity_ = 0;
};

}  // namespace engine
