#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GlobalParameters.h"
#include "vorn/tables/LoadableFromTable.h"

namespace game {

// One row of the upgrade panel.
struct UpgradeEntryData {
    std::string Name;
    std::string Image;                   // the picture's name; assigned by hand, not by the table
    std::optional<Parameter> parameter;  // absent when the table names an unknown key

    UpgradeEntryData(std::string name, std::string image, std::optional<Parameter> p)
        : Name(std::move(name)), Image(std::move(image)), parameter(std::move(p)) {}
};

// The entries of the upgrade panel, from the "Upgrades" table.
class UpgradesSO : public Vorn::LoadableFromTable {
public:
    std::vector<UpgradeEntryData> upgrades;
    const GlobalParameters* globalParameters = nullptr;
    // The pictures, entered by hand: parameter key -> picture name.
    std::map<std::string, std::string> images;

    void LoadData(const Vorn::TableMap& allTables) override;
    void GetUpgrades(std::vector<UpgradeEntryData>*& upg) { upg = &upgrades; }
};

}  // namespace game
