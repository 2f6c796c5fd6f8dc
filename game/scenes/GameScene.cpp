// The game scene: its contexts, set up in order, the battle and what the interface shows.
// This file is the scene's configuration; every value set here is a scene setting.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitSpawner.h"
#include "game/data/GameData.h"
#include "game/economy/MoneyController.h"
#include "game/economy/WaveManager.h"
#include "game/scenes/BattleTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/RunStats.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/upgrades/ParametersContext.h"
#include "game/upgrades/UpgradesContext.h"
#include "game/world/PortalController.h"
#include "game/world/StageSpawner.h"

namespace game {

void BuildGameScene(engine::Engine& engine, const RunSettings& settings) {
    BattleTemplates::DefineLayers();
    BattleTemplates::ConfigurePhysics(engine);
    auto& root = engine.CreateObject("Game");
    root.AddComponent<RunStats>();

    auto& cameraObject = engine.CreateObject("Main Camera", &root);
    cameraObject.LocalPosition({2.5f, 2.76f});
    cameraObject.AddComponent<engine::Camera>(3.2f);

    auto& contextsObject = engine.CreateObject("Contexts", &root);
    auto& parameters = contextsObject.AddComponent<GlobalParametersContext>();
    auto& upgrades = contextsObject.AddComponent<UpgradesContext>();

    auto& canvas = engine.CreateObject("Canvas", &root);
    auto& moneyLabel = engine.CreateObject("MoneyText", &canvas).AddComponent<engine::Text>();
    auto& money = engine.CreateObject("Money", &root).AddComponent<MoneyController>();
    money.moneyText = &moneyLabel;

    // The battle.
    engine.CreateObject("BattleManager", &root).AddComponent<BattleManager>();
    auto& units = engine.CreateObject("Units", &root);
    auto& spawner = engine.CreateObject("UnitSpawner", &root).AddComponent<UnitSpawner>();
    spawner.parent = &units;
    spawner.allyTemplate = BattleTemplates::Ally();
    spawner.enemyTemplate = BattleTemplates::Enemy();
    spawner.bossTemplate = BattleTemplates::Boss();
    spawner.X = {-2.4f, 0};
    spawner.Y = {2, 4.5f};

    auto& waves = engine.CreateObject("WaveManager", &root).AddComponent<WaveManager>();
    auto& portal = engine.CreateObject("Portal", &canvas).AddComponent<PortalController>();
    portal.waveManager = &waves;

    auto& window = engine.CreateObject("BossDefeatedWindow", &canvas);
    window.AddComponent<BossDefeatedWindow>();
    window.SetActive(false);

    auto& stages = engine.CreateObject("Stages", &root);
    auto& world = engine.CreateObject("StageSpawner", &root).AddComponent<StageSpawner>();
    world.stageTemplate = BattleTemplates::StageTemplate();
    world.xOffset = 2.5f;
    world.parent = &stages;
    world.spawner = &spawner;
    world.bossDefeatedWindow = &window;
    world.fences = {{"fence_forest"}, {"fence_crypt"}, {"fence_wastes"}};
    world.portals = {{"portal_forest"}, {"portal_crypt"}, {"portal_wastes"}};
    world.stagesSprites = {{"stage_forest"}, {"stage_crypt"}, {"stage_wastes"}};
    world.fenceImage = &engine.CreateObject("Fence", &canvas).AddComponent<engine::Image>();
    world.portalImage = &engine.CreateObject("PortalImage", &canvas).AddComponent<engine::Image>();
    world.portalController = &portal;
    world.waveManager = &waves;

    if (settings.data) {
        parameters.so = &settings.data->globalParameters;
        upgrades.so = &settings.data->upgrades;
        spawner.enemies = &settings.data->enemies;
        world.levels = &settings.data->levels;
    }

    AddLanguageAndSound(engine, GameParts{root, canvas}, settings);
    AddPlatformServices(engine, GameParts{root, canvas}, settings);

    // Created last, so the contexts it sets up exist when it does.
    auto& start = contextsObject.AddComponent<ParametersContext>();
    start.contexts = {&parameters, &upgrades, &money, &waves};
    if (settings.data) start.contexts.push_back(&world);
}

}  // namespace game
