/*
 * Gives each listed token key an empty value in list order, dropping values and unlisted keys set
 * earlier.
 */
#include "vorn/localization/TokenData.h"

#include "engine/core/Errors.h"

namespace Vorn {

void TokenData::Initialize() {
    tokens.Clear();
    for (const auto& key : _tokenKeys)
        if (!tokens.Add(key, ""))
            throw engine::DuplicateKeyError("Localization: the token \"" + key +
                                            "\" is listed twice");
}

}  // namespace Vorn
