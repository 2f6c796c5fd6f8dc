/*
 * Reads parameters from pairs of neighbouring columns, values left and prices right, and hands out
 * copies by key. Table row r becomes level r - 1, and the name comes from row 0 of the value
 * column.
 */
#include "game/data/GlobalParameters.h"

#include <algorithm>

namespace game {

void GlobalParameters::LoadData(const Vorn::TableMap& allTables) {
    parameters.clear();
    const Vorn::Table& table = Vorn::GetTable(allTables, Vorn::Key_Table::parameters_table);
    const int32_t columns = table.columns(), rows = table.rows();
    // The bound keeps c + 1, the price column, below columns: with 5 columns c takes 1 and 3.
    for (int32_t c = 1; c < columns - 1; c += 2) {
        auto values = std::make_shared<std::vector<float>>();
        auto prices = std::make_shared<std::vector<int32_t>>();
        for (int32_t r = 1; r <= rows; ++r) {
            values->push_back(table.ParseFloat(r, c));
            prices->push_back(table.ParseInt(r, c + 1));
        }
        parameters.emplace_back(values, 0, prices, table.Get(0, c));
    }
}

std::optional<Parameter> GlobalParameters::GetParameter(const std::string& key) const {
    for (const auto& p : parameters)
        if (p.key == key) return p;
    return std::nullopt;
}

std::vector<std::string> GlobalParameters::SavedKeys() const {
    // One saved level per key: a key that two parameters share has one item, written by both.
    std::vector<std::string> keys;
    // A linear search rather than a set, so the keys keep the order of the table.
    for (const auto& p : parameters)
        if (std::find(keys.begin(), keys.end(), p.key) == keys.end()) keys.push_back(p.key);
    return keys;
}

}  // namespace game
