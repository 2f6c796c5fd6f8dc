#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pictures that arrive while the game runs (a player's avatar from a portal): RGBA pixels by
// name, drawn by an Image whose sprite has that name. A name begins with kPrefix, so the
// drawing of every other sprite never looks here. Main thread only.
struct Picture {
    uint32_t id = 0;  // stable for the name, for the backend's texture
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first
    uint64_t revision = 0;      // grows with every new set of pixels
};

struct Pictures {
    static constexpr std::string_view kPrefix = "picture:";

    static bool IsPictureName(std::string_view name) { return name.substr(0, 8) == kPrefix; }
    // Stores (or replaces) the pixels; false, storing nothing, when they do not make a
    // width x height RGBA image or the name lacks the prefix.
    static bool Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
    static const Picture* Find(std::string_view name);
    static const Picture* ById(uint32_t id);
    static void Clear();  // tests
};

}  // namespace engine
