/*
 * Runs the hash function registered under each name, in name order and each with a fresh
 * StateHasher, and shortens the results to the eight hex digits a record keeps.
 */
#include "engine/record/StateHash.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, StatePart::Hash, std::less<>>& Parts() {
    static auto* parts = new std::map<std::string, StatePart::Hash, std::less<>>();
    return *parts;
}

}  // namespace

StatePart::StatePart(std::string_view name, Hash hash) {
    Parts()[std::string(name)] = hash;
}

std::vector<std::pair<std::string, uint64_t>> StatePart::HashAll() {
    std::vector<std::pair<std::string, uint64_t>> out;
    for (const auto& [name, hash] : Parts()) {
        StateHasher h;
        hash(h);
        out.emplace_back(name, h.Value());
    }
    return out;
}

uint32_t FoldHash(uint64_t hash) {
    // Both halves count: 0x0000000100000003 folds to 1 ^ 3 = 2.
    return uint32_t(hash ^ (hash >> 32));
}

std::string HashText(uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    uint32_t folded = FoldHash(hash);
    std::string text(8, '0');
    // Fills from the right, four bits at a time, so leading zeros remain.
    for (int i = 7; i >= 0; --i, folded >>= 4) text[size_t(i)] = digits[folded & 15];
    return text;
}

}  // namespace engine
