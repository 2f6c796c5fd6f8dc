#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "vorn/localization/Translation.h"
#include "vorn/tables/LoadableFromTable.h"

namespace Vorn {

// A localisation asset: its items in table order, and a lookup by key built by Initialize.
template <typename T>
class LocalizedData : public LoadableFromTable {
public:
    std::vector<T> _translations;
    std::unordered_map<std::string, T> translations;

    // Items with the empty key stay in the list but are not looked up.
    void Initialize() {
        translations.clear();
        for (const T& item : _translations) {
            if (item.Key().empty()) continue;
            if (!translations.emplace(item.Key(), item).second)
                throw engine::DuplicateKeyError("Localization: the key \"" + item.Key() +
                                                "\" is used twice");
        }
    }

    // The item of a key; engine::KeyNotFoundError naming it when there is none.
    const T& Find(const std::string& key) const {
        auto it = translations.find(key);
        if (it == translations.end())
            throw engine::KeyNotFoundError("Localization: no item with the key \"" + key + "\"");
        return it->second;
    }
};

// The texts, filled from the localisation tables.
class Strings_LocalizedData : public LocalizedData<String_Translation> {
public:
    // Rows 0 and 1 are headers; each further row is key, ru, en, tr. Cells are taken as they are.
    void LoadData(const TableMap& allTables) override;
};

// The pictures, entered by hand; the tables leave them alone.
class Sprites_LocalizedData : public LocalizedData<Sprite_Translation> {
public:
    void LoadData(const TableMap&) override {}
};

}  // namespace Vorn
