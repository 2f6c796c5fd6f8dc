// The table loaders: one sheet replaced by the fuzzer's text (the first byte picks which), the
// others as shipped. Every loader either fills its asset or fails with an engine::Error; no
// other exception, crash or runaway allocation.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/GameData.h"

namespace {

const std::map<std::string, std::string>& ShippedSheets() {
    static const std::map<std::string, std::string> sheets = [] {
        std::map<std::string, std::string> out;
        for (const auto& key : game::GameData::TableKeys()) {
            std::ifstream in(std::string(PH_ASSETS_DIR) + "/tables/" + key + ".csv",
                             std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out[key] = text.str();
        }
        return out;
    }();
    return sheets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const auto keys = game::GameData::TableKeys();
    const std::string& fuzzed = keys[data[0] % keys.size()];
    const std::string_view csv(reinterpret_cast<const char*>(data + 1), size - 1);

    std::map<std::string, Vorn::Table> tables;
    Vorn::TableMap map;
    for (const auto& key : keys) {
        Vorn::Table& table = tables[key];
        table = Vorn::Table(key, "", "");
        table.SetCsv(key == fuzzed ? csv : std::string_view(ShippedSheets().at(key)));
        map[key] = &table;
    }
    game::GameData assets;
    // Each loader on its own, so a failing one does not hide the ones after it.
    for (auto* loadable : assets.Loadables()) {
        try {
            loadable->LoadData(map);
        } catch (const engine::Error&) {
        }
    }
    // What the game reads of the assets afterwards.
    for (const auto& unit : assets.enemies.enemies) (void)assets.enemies.GetEnemy(unit.key);
    for (int w = 0; w < 3; ++w) {
        try {
            for (const auto& level : assets.levels.GetLevels(w))
                for (const auto& spawn : level.unitsToSpawn)
                    (void)assets.enemies.GetEnemy(spawn.key);
        } catch (const engine::IndexOutOfRangeError&) {
        }
    }
    return 0;
}
