/*
 * Holds the game's data assets, links them together and fills them from a directory of CSV files.
 * The constructor sets up the upgrades' pointer to the parameters, the starting save values and
 * the picture names. LoadFromDirectory reads all the sheets before it loads the first asset,
 * because every LoadData is handed the complete map.
 */
#include "game/data/GameData.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Errors.h"
#include "game/keys/Key_GameSave.h"

namespace game {

GameData::GameData() {
    // Points at a sibling member, which stays valid because a GameData can be neither copied nor
    // moved.
    upgrades.globalParameters = &globalParameters;
    startValues.ints = {{Key_GameSave::cycle, 0},
                        {Key_GameSave::offlinePending, 0},
                        {Key_GameSave::worldCleared, 0}};
    startValues.floats = {{Key_GameSave::incomeRate, 0.0f}};
    startValues.strings = {{Key_GameSave::seenTime, ""}};
    upgrades.images = {{"damage", "icon_damage"},
                       {"hp", "icon_hp"},
                       {"speed", "icon_speed"},
                       {"spawnRate", "icon_spawnRate"},
                       {"lootAdded", "icon_loot"}};
}

std::vector<Vorn::LoadableFromTable*> GameData::Loadables() {
    return {&globalParameters, &enemies, &levels, &upgrades, &strings, &economy};
}

std::vector<std::string> GameData::TableKeys() {
    return {Vorn::Key_Table::parameters_table,
            Vorn::Key_Table::enemies,
            Vorn::Key_Table::levels,
            Vorn::Key_Table::upgrades_table,
            Vorn::Key_Table::localization_tables.front(),
            EconomySO::table};
}

void GameData::LoadFromDirectory(const std::filesystem::path& dir) {
    std::map<std::string, Vorn::Table> tables;
    Vorn::TableMap map;
    for (const auto& key : TableKeys()) {
        const auto file = dir / (key + ".csv");
        std::ifstream in(file, std::ios::binary);
        if (!in) throw engine::KeyNotFoundError("The table file " + file.string() + " is missing");
        std::ostringstream text;
        text << in.rdbuf();
        const std::string csv = text.str();
        // The map stores pointers into tables, and std::map does not move its elements when more
        // are inserted. Both maps end with this function, so a loadable must copy what it wants to
        // keep.
        Vorn::Table& table = tables[key];
        table = Vorn::Table(key, "", "");
        table.SetCsv(csv);
        map[key] = &table;
    }
    for (auto* loadable : Loadables()) loadable->LoadData(map);
}

}  // namespace game
