/*
 * Keeps the pictures in one process-wide store: Set validates and files the pixels, giving a new
 * name the next id, and Find and ById look them up by name or by id.
 */
#include "engine/render/Pictures.h"

#include <map>
#include <memory>

namespace engine {
namespace {

struct Store {
    std::map<std::string, std::unique_ptr<Picture>, std::less<>> byName;
    // Slot 0 holds null, so id 0 finds no picture. These are borrowed pointers; byName owns the
    // pictures.
    std::vector<Picture*> byId{nullptr};  // ids from 1
    uint64_t revisions = 0;
};

Store& S() {
    static Store store;
    return store;
}

}  // namespace

bool Pictures::Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    if (!IsPictureName(name) || width <= 0 || height <= 0 || width > 4096 || height > 4096 ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return false;
    Store& s = S();
    auto& slot = s.byName[name];
    if (!slot) {
        slot = std::make_unique<Picture>();
        slot->id = uint32_t(s.byId.size());
        s.byId.push_back(slot.get());
    }
    slot->width = width;
    slot->height = height;
    slot->rgba = std::move(rgba);
    // One counter serves all pictures, so no two uploads share a revision until Clear.
    slot->revision = ++s.revisions;
    return true;
}

const Picture* Pictures::Find(std::string_view name) {
    if (!IsPictureName(name)) return nullptr;
    const auto& byName = S().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const Picture* Pictures::ById(uint32_t id) {
    const auto& byId = S().byId;
    return id < byId.size() ? byId[id] : nullptr;
}

void Pictures::Clear() {
    S() = Store{};
}

}  // namespace engine
