/*
 * Ties the boot and game build indices to the functions that fill those scenes.
 */
#include "game/scenes/GameScenes.h"

namespace game {

void RegisterScenes(engine::Engine& engine, const RunSettings& settings) {
    // Each builder holds its own copy of the settings, so the caller's may go; `data` is copied as
    // a pointer, so the GameData must outlive the builders.
    engine.RegisterScene(kBootSceneIndex,
                         {"Boot", [settings](engine::Engine& e) { BuildBootScene(e, settings); }});
    engine.RegisterScene(kGameSceneIndex,
                         {"Game", [settings](engine::Engine& e) { BuildGameScene(e, settings); }});
}

}  // namespace game
