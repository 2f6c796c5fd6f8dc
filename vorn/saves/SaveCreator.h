#pragma once

#include "vorn/saves/StartSaveValues.h"

namespace Vorn {

// Creates every saved item with its default, in the order that fixes a fresh save's layout.
struct SaveCreator {
    static void Create(const StartSaveValues* startValues, const SavedParameterKeys* global);
};

}  // namespace Vorn
