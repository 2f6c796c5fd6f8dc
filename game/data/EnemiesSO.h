#pragma once

#include <vector>

#include "game/data/UnitData.h"
#include "vorn/tables/LoadableFromTable.h"

namespace game {

// The statistics of every unit kind, from the "Enemies" table.
class EnemiesSO : public Vorn::LoadableFromTable {
public:
    std::vector<UnitData> enemies;

    void LoadData(const Vorn::TableMap& allTables) override;
    // The record of that key (surrounding white space ignored), or nullptr and an error line.
    const UnitData* GetEnemy(const std::string& key) const;

private:
    const UnitData* TryGet(const std::string& key) const;
};

}  // namespace game
