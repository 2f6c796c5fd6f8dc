#pragma once

#include <map>
#include <string>

#include "vorn/tables/Table.h"

namespace testing_support {

// Tables made from CSV text, handed to loaders as a table map.
class Tables {
public:
    Tables& Add(const std::string& key, const std::string& csv) {
        auto& t = tables_[key];
        t = Vorn::Table(key, "", "");
        t.SetCsv(csv);
        map_[key] = &t;
        return *this;
    }
    const Vorn::TableMap& Map() const { return map_; }

private:
    std::map<std::string, Vorn::Table> tables_;
    Vorn::TableMap map_;
};

}  // namespace testing_support
