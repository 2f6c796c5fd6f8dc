/*
 * Keeps the gate, the wilds and the camera's background colour matched to the saved world index,
 * redressing them only when it changes.
 */
#include "game/world/FieldDressing.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {

void FieldDressing::OnFrame() {
    const int32_t world = world_.Get().Value();
    // A list too short for the new world leaves its objects as they were.
    if (world == shown_ || world < 0) return;
    shown_ = world;
    if (gate && size_t(world) < gates.size()) gate->sprite = engine::Sprite{gates[size_t(world)]};
    if (size_t(world) < wildNames.size())
        for (engine::SpriteRenderer* w : wilds)
            if (w) w->sprite = engine::Sprite{wildNames[size_t(world)]};
    if (camera && size_t(world) < grounds.size()) camera->backgroundColor = grounds[size_t(world)];
}

}  // namespace game
