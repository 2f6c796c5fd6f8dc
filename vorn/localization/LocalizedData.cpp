#include "vorn/localization/LocalizedData.h"

namespace Vorn {

void Strings_LocalizedData::LoadData(const TableMap& allTables) {
    _translations = {};
    for (const auto& tableKey : Key_Table::localization_tables) {
        const Table& table = GetTable(allTables, tableKey);
        for (int32_t row = 2; row <= table.rows(); ++row) {
            // A blank line of the sheet is an item without a key; a keyed row must be complete.
            if (!table.Has(row, 3)) {
                const bool blank = !table.Has(row, 0) || table.Get(row, 0).empty();
                if (!blank)
                    throw engine::FormatError("Localization: table \"" + tableKey + "\", row " +
                                              std::to_string(row) + " (\"" + table.Get(row, 0) +
                                              "\") has fewer than 4 cells");
                _translations.emplace_back();
                continue;
            }
            _translations.emplace_back(table.Get(row, 0), table.Get(row, 1), table.Get(row, 2),
                                       table.Get(row, 3));
        }
    }
}

}  // namespace Vorn
