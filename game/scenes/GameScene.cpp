// The game scene: its contexts, set up in order, and what they show. This file is the scene's
// configuration; every value set here is a scene setting.
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/economy/MoneyController.h"
#include "game/scenes/GameScenes.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/upgrades/ParametersContext.h"
#include "game/upgrades/UpgradesContext.h"

namespace game {

void BuildGameScene(engine::Engine& engine, const RunSettings& settings) {
    auto& root = engine.CreateObject("Game");

    auto& contextsObject = engine.CreateObject("Contexts", &root);
    auto& parameters = contextsObject.AddComponent<GlobalParametersContext>();
    auto& upgrades = contextsObject.AddComponent<UpgradesContext>();
    if (settings.data) {
        parameters.so = &settings.data->globalParameters;
        upgrades.so = &settings.data->upgrades;
    }

    auto& canvas = engine.CreateObject("Canvas", &root);
    auto& moneyLabel = engine.CreateObject("MoneyText", &canvas).AddComponent<engine::Text>();
    auto& money = engine.CreateObject("Money", &root).AddComponent<MoneyController>();
    money.moneyText = &moneyLabel;

    // Created last, so the contexts it sets up exist when it does.
    auto& start = contextsObject.AddComponent<ParametersContext>();
    start.contexts = {&parameters, &upgrades, &money};
}

}  // namespace game
