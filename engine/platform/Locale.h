#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The language part of a POSIX locale name, in lower case: "ru_RU.UTF-8" gives "ru". Empty for
// the neutral locales ("C", "POSIX") and for an empty name.
std::string LanguageCodeOf(std::string_view localeName);

// The user's language code from the locale settings, in POSIX order of precedence: LC_ALL,
// then LC_MESSAGES, then LANG; empty when none names a language. This file is the only place
// that reads the environment for the locale.
std::string SystemLanguageCode();
// What SystemLanguageCode answers instead of the environment (a replay's, from its record);
// none goes back to the environment.
void SetSystemLanguageCode(std::optional<std::string> code);

}  // namespace engine
