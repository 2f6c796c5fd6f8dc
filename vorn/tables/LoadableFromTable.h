#pragma once

#include <string>
#include <vector>

#include "vorn/tables/Table.h"

namespace Vorn {

// A data asset filled from spreadsheet tables.
class LoadableFromTable {
public:
    virtual ~LoadableFromTable() = default;
    virtual void LoadData(const TableMap& allTables) = 0;
};

// Passes the tables on to a list of further loadables, in order.
class TableHub : public LoadableFromTable {
public:
    std::vector<LoadableFromTable*> _loadables;
    void LoadData(const TableMap& allTables) override {
        for (auto* l : _loadables)
            if (l) l->LoadData(allTables);
    }
};

// The table keys the loaders read.
struct Key_Table {
    static inline const std::vector<std::string> localization_tables{"localization_main"};
    static constexpr const char* upgrades_table = "Upgrades";
    static constexpr const char* parameters_table = "Parameters";
    static constexpr const char* enemies = "Enemies";
    static constexpr const char* levels = "Levels";
};

}  // namespace Vorn
