#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vorn {

enum class Language { RU = 0, EN = 1, TR = 2 };

// "RU", "EN" or "TR"; a value outside them fails with "Wrong language".
std::string LanguageName(Language language);
// The language a name stands for, in any letter case; none for anything else.
std::optional<Language> ParseLanguage(std::string_view name);
// The game's language for a system language code ("ru", "tr", ...): English unless Russian or
// Turkish.
Language LanguageFromCode(std::string_view code);

}  // namespace Vorn
