#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorn {

// A map that enumerates its entries in the order their keys were first added since it was last
// cleared. Keys are never removed one by one, so that order never has holes. Pointers returned
// by Find stay valid only until the next Add; Layout tells whether that time has come.
template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    // A copy or a move is a new layout on both sides: pointers found before may be stale.
    OrderedMap(const OrderedMap& o) : entries_(o.entries_), index_(o.index_) {}
    OrderedMap(OrderedMap&& o) noexcept
        : entries_(std::move(o.entries_)), index_(std::move(o.index_)) {
        o.layout_ = NextLayout();
    }
    OrderedMap& operator=(const OrderedMap& o) {
        if (this != &o) {
            entries_ = o.entries_;
            index_ = o.index_;
            layout_ = NextLayout();
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&& o) noexcept {
        if (this != &o) {
            entries_ = std::move(o.entries_);
            index_ = std::move(o.index_);
            layout_ = NextLayout();
            o.layout_ = NextLayout();
        }
        return *this;
    }

    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Adds the key at the end. False, and nothing changes, when the key is already present.
    bool Add(K key, V value) {
        auto [it, inserted] = index_.emplace(key, entries_.size());
        if (!inserted) return false;
        try {
            entries_.emplace_back(std::move(key), std::move(value));
        } catch (...) {
            index_.erase(it);
            throw;
        }
        layout_ = NextLayout();
        return true;
    }

    // Replaces the value of a present key where it stands, or adds the key at the end.
    void Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            Add(key, std::move(value));
        }
    }

    void Clear() {
        index_.clear();
        entries_.clear();
        layout_ = NextLayout();
    }

    // Changes whenever pointers from Find may have gone stale (an Add, a Clear), and differs
    // between maps, so a reader may keep a pointer together with the layout it came from.
    uint64_t Layout() const { return layout_; }

    int32_t Count() const { return int32_t(entries_.size()); }
    bool Empty() const { return entries_.empty(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    static uint64_t NextLayout() {
        static uint64_t last = 0;  // main thread only
        return ++last;
    }

    std::vector<Entry> entries_;
    uint64_t layout_ = NextLayout();
    std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace Vorn
