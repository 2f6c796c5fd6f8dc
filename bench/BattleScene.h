#pragma once

// The stress scene of the battle benchmarks: enemies standing on the grids of the stages as
// the game places them, every stage awake, and orcs spawned as the spawner places them.
#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitKinds.h"
#include "game/battle/UnitSpawner.h"
#include "game/data/GameData.h"
#include "game/economy/MoneyController.h"
#include "game/scenes/BattleTemplates.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"
#include "vorn/saves/SaveCreator.h"
#include "vorn/saves/Saves.h"

namespace bench {

// How the stages stand: how many of them are awake, how many enemies the first one has left
// (the last ones of its grid), and how much tougher than their statistics the enemies are (a
// later cycle's factors).
struct Stages {
    int awake = -1;            // every stage
    int firstStageLeft = 130;  // the whole grid
    game::CycleFactors scale;
};

class BattleScene {
public:
    // Room between two fronts of ten stages for the second front's orcs to arrive in, as the
    // first front's arrive left of its first stage.
    static constexpr float kFrontGap = 10;

    // stages × 130 enemies (a full 13 × 10 grid each) and `orcs` orcs. With more than one
    // front, the orcs are shared out and each share is placed by the spawner's ranges moved in
    // front of its ten stages, so a bigger scene is more of the same battle, not a denser one.
    BattleScene(int stages, int orcs, int fronts = 1, Stages how = {}) {
        Vorn::Saves::ResetForTests();
        engine::Random::Seed(42);
        game::BattleTemplates::DefineLayers();
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
        Vorn::Saves::Data::Load("");
        Vorn::SaveCreator::Create(nullptr, &data.globalParameters);
        engine.RegisterScene(0, {"Bench", [](engine::Engine&) {}});
        engine.LoadSceneNow(0);
        game::BattleTemplates::ConfigurePhysics(engine);
        // The field's ground ends with its tenth stage: every further ten stand that much and a
        // front's gap to the right, and the band reaches them, or their units are set back onto
        // its end in one pile.
        const int extraFronts = std::max(0, (stages - 1) / 10);
        engine::PhysicsWorld::Of(engine).Settings().bandRight +=
            (10 * game::StageSpawner::kStageSpacing + kFrontGap) * float(extraFronts);

        engine.Build([&] {
            auto& root = engine.CreateObject("Battle");
            context = &root.AddComponent<game::GlobalParametersContext>();
            context->so = &data.globalParameters;
            money = &root.AddComponent<game::MoneyController>();
            registry =
                &engine.CreateObject("BattleManager", &root).AddComponent<game::BattleManager>();
            auto& units = engine.CreateObject("Units", &root);
            spawner = &engine.CreateObject("Spawner", &root).AddComponent<game::UnitSpawner>();
            spawner->parent = &units;
            spawner->enemies = &data.enemies;
            spawner->allyTemplate = game::BattleTemplates::Ally();
            spawner->enemyTemplate = game::BattleTemplates::Enemy();
            spawner->bossTemplate = game::BattleTemplates::Boss();
        });
        context->Initialize();
        money->Initialize();

        const char* kinds[] = {"goblin", "wolf", "goblin_archer", "goblin"};
        spawner->enemyScale = how.scale;
        for (int s = 0; s < stages; ++s) {
            game::Stage* stage = nullptr;
            engine.Build([&] {
                auto& o =
                    engine.Instantiate(game::BattleTemplates::StageTemplate(),
                                       {2.5f + 5.0f * float(s) + kFrontGap * float(s / 10), 2.76f});
                stage = o.GetComponent<game::Stage>();
            });
            stage->GenerateGrid();
            std::vector<engine::Handle<game::Unit>> enemies;
            const int skip = s == 0 ? 130 - how.firstStageLeft : 0;
            for (int row = 1; row <= 13; ++row)
                for (int col = 0; col < 10; ++col) {
                    if ((row - 1) * 10 + col < skip) continue;
                    if (game::Unit* u = spawner->SpawnEnemy(stage->GetSpawnPosition(row, col),
                                                            kinds[(row + col) % 4]))
                        enemies.emplace_back(u);
                }
            stage->SetEnemies(std::move(enemies));
            if (how.awake < 0 || s < how.awake) stage->SetCurrentStage();
        }
        const char* orcKinds[] = {"orc_warrior", "orc_archer", "orc_brute"};
        const engine::Vec2 x = spawner->X;
        for (int i = 0; i < orcs; ++i) {
            const float shift = (50.0f + kFrontGap) * float(i % fronts);
            spawner->X = {x.x + shift, x.y + shift};
            spawner->SpawnUnit(*data.enemies.GetEnemy(orcKinds[i % 3]));
        }
        spawner->X = x;
    }
    ~BattleScene() { Vorn::Saves::ResetForTests(); }

    void Run(double seconds) {
        for (int f = 0; f < int(seconds * 60); ++f) engine.Step(1.0 / 60);
    }

    game::GameData data;
    engine::Engine engine;
    game::GlobalParametersContext* context = nullptr;
    game::MoneyController* money = nullptr;
    game::BattleManager* registry = nullptr;
    game::UnitSpawner* spawner = nullptr;
};

}  // namespace bench
