// The game scene. It holds the battle, the army and the interface as they are built.
#include "engine/core/SceneObject.h"
#include "game/scenes/GameScenes.h"

namespace game {

void BuildGameScene(engine::Engine& engine, const RunSettings&) {
    engine.CreateObject("Game");
}

}  // namespace game
