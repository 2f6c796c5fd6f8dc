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
// by Find stay valid only until the next Add.
template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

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
    }

    int32_t Count() const { return int32_t(entries_.size()); }
    bool Empty() const { return entries_.empty(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace Vorn
