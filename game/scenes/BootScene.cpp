// The boot scene: the framework's long-lived objects and the start-up sequence. This file is
// the scene's configuration; every value set here is a scene setting.
#include "engine/core/SceneObject.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneParts.h"
#include "vorn/core/Environment.h"
#include "vorn/core/Startup.h"
#include "vorn/saves/Saves.h"
#include "vorn/tables/GoogleTables.h"
#include "vorn/time/Repeater.h"

namespace game {

void BuildBootScene(engine::Engine& engine, const RunSettings& settings) {
    auto& vorn = engine.CreateObject("Vorn");
    vorn.AddComponent<Vorn::GlobalObject>();

    auto& environment = engine.CreateObject("Environment", &vorn).AddComponent<Vorn::Environment>();
    environment._testVersion = settings.testVersion;

    auto& savesObject = engine.CreateObject("Saves", &vorn);
    auto& saves = savesObject.AddComponent<Vorn::Saves>();
    auto& localPrefs = engine.CreateObject("LocalPrefs_SaveService", &savesObject)
                           .AddComponent<Vorn::LocalPrefs_SaveService>();
    localPrefs._onlyEditor = false;
    saves._services = {&localPrefs};
    saves._debugLogs = settings.testVersion;
    saves._globalParameters = settings.data ? &settings.data->globalParameters : nullptr;
    saves._startValues = settings.data ? &settings.data->startValues : nullptr;
    auto& autosave = savesObject.AddComponent<Vorn::Autosave>();
    autosave._autosaveTimeInterval = 1;

    auto& repeater = engine.CreateObject("Repeater", &vorn).AddComponent<Vorn::Repeater>();
    repeater._handlers.emplace_back(Vorn::Key_Repeat::one_second, 1.0f, 1.0f);

    engine.CreateObject("RealTime", &vorn).AddComponent<Vorn::RealTime>();

    // The data assets are already built from the stored tables; the table manager only
    // serves a developer's refresh.
    auto& tables = engine.CreateObject("GoogleTables", &vorn).AddComponent<Vorn::GoogleTables>();
    if (settings.data) tables._loadables = settings.data->Loadables();

    auto& canvas = engine.CreateObject("BootCanvas");
    std::vector<Vorn::Initializable*> initializables{&environment, &saves, &repeater, &tables};
    AddLanguageAndSound(engine, BootParts{vorn, canvas, initializables}, settings);
    AddPlatformServices(engine, BootParts{vorn, canvas, initializables}, settings);
    AddOfflineClock(engine, BootParts{vorn, canvas, initializables}, settings);

    // Created last, so every object it starts exists when it does.
    auto& startup = engine.CreateObject("Startup").AddComponent<Vorn::Startup>();
    startup._initializables = initializables;
}

}  // namespace game
