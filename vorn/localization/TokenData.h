#pragma once

#include <string>
#include <vector>

#include "vorn/localization/Translation.h"
#include "vorn/saves/OrderedMap.h"

namespace Vorn {

// The token keys texts may hold as "{key}", and their current values. Texts replace tokens in
// the order their keys were first added, so the map keeps that order.
class TokenData {
public:
    std::vector<std::string> _tokenKeys;
    OrderedMap<std::string, std::string> tokens;

    // Every listed key with the empty text; a key listed twice fails with a duplicate-key error.
    void Initialize();
};

// A token key with a value, for assets that list tokens.
class Token : public ITranslation {
public:
    std::string _key;
    std::string value;

    const std::string& Key() const override { return _key; }
};

// The game's token keys.
struct Key_Token {};

// The game's hook for filling tokens at start; it has none to fill.
struct TokenHandler {
    static void LoadTokens() {}
};

}  // namespace Vorn
