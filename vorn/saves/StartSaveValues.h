#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

// The data asset of the saves' start values: the items a game keeps beside the framework's
// own, created after them in list order with these defaults, so a save's layout stays stable.
struct StartSaveValues {
    std::vector<std::pair<std::string, int32_t>> ints;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::string>> strings;
};

// The parameter keys that get one saved level each. The game's parameter list provides them.
class SavedParameterKeys {
public:
    virtual ~SavedParameterKeys() = default;
    virtual std::vector<std::string> SavedKeys() const = 0;
};

}  // namespace Vorn
