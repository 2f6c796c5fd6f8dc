/*
 * Cuts one sheet into worlds stacked downwards, each with its stages side by side, and keeps every
 * non-empty cell as a unit placement. GetLevels returns a reference that holds until the next
 * LoadData.
 */
#include "game/data/LevelsSO.h"

#include "engine/core/Errors.h"

namespace game {

void LevelsSO::LoadData(const Vorn::TableMap& allTables) {
    stagesEntries.clear();
    const Vorn::Table& t = Vorn::GetTable(allTables, Vorn::Key_Table::levels);
    for (int32_t w = 0; w < kWorlds; ++w) {
        StageEntry entry;
        for (int32_t j = 0; j < kStagesPerWorld; ++j) {
            LevelData data;
            data.level = j;
            // World 2 reads rows 29 to 41, which become grid rows 1 to 13; the last row of each
            // band is skipped.
            for (int32_t row = kBandRows * w + 1; row <= kBandRows * w + kGridRows; ++row)
                for (int32_t x = 0; x < kGridColumns; ++x) {
                    // Stage 3 with x = 4 reads column 34.
                    const std::string& cell = t.Get(row, kGridColumns * j + x);
                    if (!cell.empty())
                        data.unitsToSpawn.emplace_back(GridCell{x, row - kBandRows * w}, cell);
                }
            entry.levels.push_back(std::move(data));
        }
        stagesEntries.push_back(std::move(entry));
    }
}

const std::vector<LevelData>& LevelsSO::GetLevels(int32_t i) const {
    if (i < 0 || size_t(i) >= stagesEntries.size())
        throw engine::IndexOutOfRangeError("LevelsSO: no world " + std::to_string(i));
    return stagesEntries[size_t(i)].levels;
}

}  // namespace game
