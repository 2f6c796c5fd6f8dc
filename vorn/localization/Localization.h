#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "vorn/core/Initializable.h"
#include "vorn/localization/Language.h"
#include "vorn/localization/LocalizedData.h"
#include "vorn/localization/TokenData.h"

namespace Vorn {

class GoogleTables;

// The current language and the texts and pictures for it. Its lookups are built once the table
// manager is ready; the static operations act on the initialised manager.
class Localization : public Initializable {
public:
    static Localization* instance;
    static engine::Event<> onChangeLanguage;
    static engine::Event<> onUpdateToken;

    GoogleTables* _googleTables = nullptr;
    Strings_LocalizedData* _stringData = nullptr;
    Sprites_LocalizedData* _spriteData = nullptr;
    TokenData* _tokenData = nullptr;
    Language _defaultLanguage = Language::EN;
    std::vector<Language> _supportedLanguages{Language::RU, Language::EN, Language::TR};

    // RU until the first SetLanguage.
    static Language currentLanguage() { return currentLanguage_; }

    void Initialize() override;

    // An unsupported language gives the default one; the event is raised either way.
    static void SetLanguage(Language language);
    // engine::KeyNotFoundError naming the key when the texts hold none.
    static std::string GetString(const std::string& key, bool useToken = false);
    static engine::Sprite GetSprite(const std::string& key);
    static void SetToken(const std::string& key, const std::string& value);

    // Replaces every "{key}" of the tokens in their order; a value may hold a later token.
    static std::string ReplaceTokens(std::string text,
                                     const OrderedMap<std::string, std::string>& tokens);

    static void ResetForTests();

protected:
    void OnDestroyed() override;

private:
    engine::Routine WaitTables();
    static Localization& Instance(const char* asking);

    static Language currentLanguage_;
};

}  // namespace Vorn
