#pragma once

// Hashes of what the parts of a running game hold. A record keeps them every so many frames,
// so a replay that parts from its record can tell at which frame and in which part.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// FNV-1a, 64 bits: the same value on every build for the same bytes.
class StateHasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    void Text(std::string_view text) {
        Add(uint64_t(text.size()));
        Bytes(text.data(), text.size());
    }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    void Add(int64_t v) { Add(uint64_t(v)); }
    void Add(bool v) { Add(uint64_t(v)); }
    void Add(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Add(uint64_t(bits));
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// One part of the state by name. Define each once, at namespace scope, beside what it hashes;
// a part with nothing to hash (no game running) hashes nothing.
class StatePart {
public:
    using Hash = void (*)(StateHasher&);
    StatePart(std::string_view name, Hash hash);
    StatePart(const StatePart&) = delete;
    StatePart& operator=(const StatePart&) = delete;

    // Every part's name and hash, by name.
    static std::vector<std::pair<std::string, uint64_t>> HashAll();
};

// The hash folded to 32 bits, as 8 hex digits ("0123abcd"): enough to tell a state from another,
// and short in records.
std::string HashText(uint64_t hash);
// The 32 bits HashText writes.
uint32_t FoldHash(uint64_t hash);

}  // namespace engine
