/*
 * Holds one process-wide table of layer names and turns names into indices and bit masks. Lookups
 * scan the table in index order, and SetName keeps non-empty names unique, so a name leads to one
 * layer.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>

#include "engine/core/Errors.h"

namespace engine {
namespace {

std::array<std::string, PhysicsLayers::Count>& Names() {
    static std::array<std::string, PhysicsLayers::Count> names{"Default"};
    return names;
}

template <typename Names>
uint32_t MaskOf(const Names& names) {
    // Layers 0 and 3 give 1 | 8 = 9; an empty list gives 0.
    uint32_t mask = 0;
    for (const auto& name : names) {
        int layer = PhysicsLayers::NameToLayer(name);
        if (layer < 0)
            throw KeyNotFoundError("No physics layer named \"" + std::string(name) + "\"");
        mask |= PhysicsLayers::Bit(layer);
    }
    return mask;
}

}  // namespace

void PhysicsLayers::Check(int layer) {
    if (layer < 0 || layer >= Count)
        throw IndexOutOfRangeError("Physics layer " + std::to_string(layer) + " is outside 0.." +
                                   std::to_string(Count - 1));
}

void PhysicsLayers::SetName(int layer, std::string name) {
    // Must come before the cast to size_t, which would turn a negative layer into a huge index.
    Check(layer);
    if (!name.empty()) {
        int other = NameToLayer(name);
        // Giving a layer the name it already has is allowed.
        if (other >= 0 && other != layer)
            throw DuplicateKeyError("Physics layer name \"" + name + "\" is already layer " +
                                    std::to_string(other));
    }
    Names()[size_t(layer)] = std::move(name);
}

const std::string& PhysicsLayers::LayerToName(int layer) {
    Check(layer);
    return Names()[size_t(layer)];
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so without this an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

uint32_t PhysicsLayers::Mask(std::initializer_list<std::string_view> names) {
    return MaskOf(names);
}

uint32_t PhysicsLayers::Mask(const std::vector<std::string>& names) {
    return MaskOf(names);
}

}  // namespace engine
