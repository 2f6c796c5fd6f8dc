/*
 * Turns each row of the enemy table into a UnitData and finds records by trimmed key. The pointers
 * handed out lead into the enemies vector, so they hold only until the next LoadData.
 */
#include "game/data/EnemiesSO.h"

#include "engine/core/Log.h"
#include "game/data/Trim.h"

namespace game {

void EnemiesSO::LoadData(const Vorn::TableMap& allTables) {
    enemies.clear();
    const Vorn::Table& t = Vorn::GetTable(allTables, Vorn::Key_Table::enemies);
    // Row 0 is skipped, and the bound is inclusive because rows() is the index of the last row.
    for (int32_t r = 1; r <= t.rows(); ++r)
        enemies.emplace_back(t.Get(r, 0), t.ParseFloat(r, 1), t.ParseFloat(r, 2), t.ParseInt(r, 3),
                             t.ParseFloat(r, 4));
}

const UnitData* EnemiesSO::TryGet(const std::string& key) const {
    const std::string trimmed = Trim(key);
    if (trimmed.empty()) return nullptr;
    for (const auto& e : enemies)
        if (e.key == trimmed) return &e;
    return nullptr;
}

const UnitData* EnemiesSO::GetEnemy(const std::string& key) const {
    if (const UnitData* found = TryGet(key)) return found;
    engine::Log::Error("No such enemy! " + key);
    return nullptr;
}

}  // namespace game
