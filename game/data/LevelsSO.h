#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorn/tables/LoadableFromTable.h"

namespace game {

struct GridCell {
    int32_t x = 0;  // grid column
    int32_t y = 0;  // grid row
    bool operator==(const GridCell&) const = default;
};

// One unit placed on a cell of a stage's grid.
struct UnitSpawnEntry {
    GridCell position;
    std::string key;
    UnitSpawnEntry(GridCell pos, std::string ke) : position(pos), key(std::move(ke)) {}
};

// One stage: its index within the world and the units placed on it, row by row.
struct LevelData {
    int32_t level = 0;
    std::vector<UnitSpawnEntry> unitsToSpawn;
};

// One world: its ten stages.
struct StageEntry {
    std::vector<LevelData> levels;
};

// The stage layouts of the three worlds, from the "Levels" table.
class LevelsSO : public Vorn::LoadableFromTable {
public:
    static constexpr int32_t kWorlds = 3;
    static constexpr int32_t kStagesPerWorld = 10;
    static constexpr int32_t kGridRows = 13;     // grid rows 1..13
    static constexpr int32_t kGridColumns = 10;  // grid columns 0..9
    static constexpr int32_t kBandRows = 14;     // table rows per world

    std::vector<StageEntry> stagesEntries;

    void LoadData(const Vorn::TableMap& allTables) override;
    // The stages of world i; engine::IndexOutOfRangeError outside the worlds.
    const std::vector<LevelData>& GetLevels(int32_t i) const;
};

}  // namespace game
