#pragma once

#include "engine/core/Template.h"

namespace engine {
class Engine;
}

namespace game {

class GameData;

// The templates of the battle: an orc, an enemy, a boss and a stage. Their physics, layers,
// skeletons and effect objects are set here.
struct BattleTemplates {
    static constexpr const char* kAllyLayer = "Ally";
    static constexpr const char* kEnemyLayer = "Enemy";
    static constexpr int kAllyLayerIndex = 8;
    static constexpr int kEnemyLayerIndex = 9;
    static constexpr float kUnitRadius = 0.12f;
    // How much larger than their skeletons' own size units are drawn.
    static constexpr float kArtScale = 1.2f;

    // Names the physics layers (once per process).
    static void DefineLayers();
    // The battle's physics: a crowd of slow walkers.
    static void ConfigurePhysics(engine::Engine& engine);
    static engine::Template Ally();
    static engine::Template Enemy();
    static engine::Template Boss();
    static engine::Template StageTemplate();
};

}  // namespace game
