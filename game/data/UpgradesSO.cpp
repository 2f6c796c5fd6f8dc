/*
 * Joins each row's name with a hand-entered picture and a parameter copied by key. The parameters
 * must be loaded beforehand, as the copy is made here.
 */
#include "game/data/UpgradesSO.h"

#include "engine/core/Errors.h"
#include "game/data/Trim.h"

namespace game {

void UpgradesSO::LoadData(const Vorn::TableMap& allTables) {
    upgrades.clear();
    if (!globalParameters)
        throw engine::InvalidOperationError("UpgradesSO: no parameters asset to look keys up in");
    const Vorn::Table& t = Vorn::GetTable(allTables, Vorn::Key_Table::upgrades_table);
    for (int32_t r = 1; r <= t.rows(); ++r) {
        const std::string key = Trim(t.Get(r, 1));
        // A key without a picture still gives an entry, with an empty image name.
        auto image = images.find(key);
        upgrades.emplace_back(t.Get(r, 0), image != images.end() ? image->second : "",
                              globalParameters->GetParameter(key));
    }
}

}  // namespace game
