#pragma once

#include <optional>
#include <vector>

#include "game/data/Parameter.h"
#include "vorn/saves/StartSaveValues.h"
#include "vorn/tables/LoadableFromTable.h"

namespace game {

// The definitions of every game parameter, from the "Parameters" table; all at level 0.
class GlobalParameters : public Vorn::LoadableFromTable, public Vorn::SavedParameterKeys {
public:
    std::vector<Parameter> parameters;

    void LoadData(const Vorn::TableMap& allTables) override;
    // A working copy of every parameter, in order.
    void GetParameters(std::vector<Parameter>& par) const { par = parameters; }
    // A working copy of the first parameter of that key.
    std::optional<Parameter> GetParameter(const std::string& key) const;
    const std::vector<Parameter>& GetAllValues() const { return parameters; }

    std::vector<std::string> SavedKeys() const override;
};

}  // namespace game
