#pragma once

#include <string>
#include <vector>

namespace Vorn {

// The data asset of the saves' start values. The defaults are fixed in this version, so it
// holds nothing yet; the saves manager keeps the reference for when it does.
struct StartSaveValues {};

// The parameter keys that get one saved level each. The game's parameter list provides them.
class SavedParameterKeys {
public:
    virtual ~SavedParameterKeys() = default;
    virtual std::vector<std::string> SavedKeys() const = 0;
};

}  // namespace Vorn
