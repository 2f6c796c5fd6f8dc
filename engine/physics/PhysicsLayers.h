#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The 32 physics layers, by index, and their names. Names are process-wide configuration, set
// once at start-up; layer 0 is "Default". Which layers collide is a world's setting
// (PhysicsWorld::IgnoreLayerCollision).
struct PhysicsLayers {
    static constexpr int Count = 32;
    static constexpr uint32_t All = 0xFFFFFFFFu;

    // Names a layer; an empty name clears it. Throws IndexOutOfRangeError for a layer outside
    // 0..31 and DuplicateKeyError when another layer already has the name.
    static void SetName(int layer, std::string name);
    // The layer's name, empty when unnamed. Throws IndexOutOfRangeError outside 0..31.
    static const std::string& LayerToName(int layer);
    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The mask of the named layers. An unknown name is a configuration mistake: it throws
    // KeyNotFoundError rather than silently matching nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static uint32_t Mask(const std::vector<std::string>& names);
    static constexpr uint32_t Bit(int layer) { return 1u << layer; }
    // Throws IndexOutOfRangeError unless 0 <= layer < Count.
    static void Check(int layer);
};

}  // namespace engine
