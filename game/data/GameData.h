#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/EconomySO.h"
#include "game/data/EnemiesSO.h"
#include "game/data/GlobalParameters.h"
#include "game/data/LevelsSO.h"
#include "game/data/UpgradesSO.h"
#include "vorn/localization/LocalizedData.h"
#include "vorn/saves/StartSaveValues.h"

namespace game {

// The game's data assets. They keep what the last table refresh gave them, stored as the CSV
// text of each sheet, and are built from those tables when the game starts.
class GameData {
public:
    GlobalParameters globalParameters;
    EnemiesSO enemies;
    LevelsSO levels;
    UpgradesSO upgrades;
    EconomySO economy;
    Vorn::StartSaveValues startValues;
    Vorn::Strings_LocalizedData strings;

    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The loadables in the order the table loader fills them: parameters before the upgrades
    // that look their keys up.
    std::vector<Vorn::LoadableFromTable*> Loadables();
    // The sheets the game is made of.
    static std::vector<std::string> TableKeys();
    // Reads <dir>/<key>.csv for every sheet and loads every asset. Throws engine::Error naming
    // the file, or the table, row and column that does not fit.
    void LoadFromDirectory(const std::filesystem::path& dir);
};

}  // namespace game
