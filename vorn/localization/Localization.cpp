/*
 * Holds the current language and answers text and picture requests for it through one static
 * instance. Initialize publishes that instance at once, then a routine waits for the tables,
 * builds the lookups and reports completion. Every static request but ReplaceTokens and the reset
 * goes through Instance, which fails without a manager. Changes are stored first and announced by
 * event afterwards, so listeners that ask again get the new state.
 */
#include "vorn/localization/Localization.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"
#include "vorn/tables/GoogleTables.h"

namespace Vorn {

Localization* Localization::instance = nullptr;
engine::Event<> Localization::onChangeLanguage;
engine::Event<> Localization::onUpdateToken;
Language Localization::currentLanguage_ = Language::RU;

void Localization::ResetForTests() {
    instance = nullptr;
    onChangeLanguage.Clear();
    onUpdateToken.Clear();
    currentLanguage_ = Language::RU;
}

void Localization::Initialize() {
    instance = this;
    StartRoutine(WaitTables());
}

void Localization::OnDestroyed() {
    // A newer manager may have replaced this one already, and its registration must survive.
    if (instance == this) instance = nullptr;
}

engine::Routine Localization::WaitTables() {
    // An inactive table manager is never started, so it is not waited for.
    while (_googleTables && !_googleTables->initialized() &&
           _googleTables->Object().ActiveInHierarchy())
        co_await engine::NextFrame();
    if (_stringData) _stringData->Initialize();
    if (_spriteData) _spriteData->Initialize();
    if (_tokenData) _tokenData->Initialize();
    // Comes last, so that initialised means the lookups are filled.
    InitCompleted();
}

Localization& Localization::Instance(const char* asking) {
    if (!instance)
        throw engine::InvalidOperationError(std::string("Localization: ") + asking +
                                            " before the manager is initialised");
    return *instance;
}

void Localization::SetLanguage(Language language) {
    const Localization& self = Instance("SetLanguage");
    const auto& supported = self._supportedLanguages;
    const bool isSupported =
        std::find(supported.begin(), supported.end(), language) != supported.end();
    currentLanguage_ = isSupported ? language : self._defaultLanguage;
    onChangeLanguage.Invoke();
}

std::string Localization::GetString(const std::string& key, bool useToken) {
    const Localization& self = Instance("GetString");
    if (!self._stringData)
        throw engine::InvalidOperationError("Localization: no strings asset is set");
    // Works on a copy, so replacing tokens leaves the stored text with its placeholders.
    std::string text = self._stringData->Find(key).Get(currentLanguage_);
    if (!useToken || !self._tokenData) return text;
    return ReplaceTokens(std::move(text), self._tokenData->tokens);
}

engine::Sprite Localization::GetSprite(const std::string& key) {
    const Localization& self = Instance("GetSprite");
    if (!self._spriteData)
        throw engine::InvalidOperationError("Localization: no pictures asset is set");
    return self._spriteData->Find(key).Get(currentLanguage_);
}

void Localization::SetToken(const std::string& key, const std::string& value) {
    Localization& self = Instance("SetToken");
    if (!self._tokenData)
        throw engine::InvalidOperationError("Localization: no token asset is set");
    // TokenData::Initialize empties this map, so a value set before WaitTables reaches it is lost.
    self._tokenData->tokens.Set(key, value);
    onUpdateToken.Invoke();
}

std::string Localization::ReplaceTokens(std::string text,
                                        const OrderedMap<std::string, std::string>& tokens) {
    // Order matters: with a = "{b}" and then b = "x", "{a}" becomes "{b}" and then "x"; with b
    // listed first it stays "{b}".
    for (const auto& [key, value] : tokens) {
        const std::string pattern = "{" + key + "}";
        // The inserted value is not searched again for the same pattern.
        for (size_t at = text.find(pattern); at != std::string::npos;
             at = text.find(pattern, at + value.size())) {
            // For "{n}/{n}" and n = "10", the match at 0 gives "10/{n}"; the search resumes at 2
            // and finds the next one at 3.
            text.replace(at, pattern.size(), value);
        }
    }
    return text;
}

}  // namespace Vorn
