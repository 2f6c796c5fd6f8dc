/*
 * Derives a language code from the locale variables of the environment, unless an override has
 * been set.
 */
#include "engine/platform/Locale.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string LanguageCodeOf(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const size_t end = localeName.find_first_of("_.@");
    std::string code(localeName.substr(0, end));
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (code == "c" || code == "posix") return {};
    // The hyphen is no separator above, so "zh-Hans" stays whole and gives an empty code.
    for (char c : code)
        if (c < 'a' || c > 'z') return {};
    return code;
}

namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> code;
    return code;
}

}  // namespace

void SetSystemLanguageCode(std::optional<std::string> code) {
    Override() = std::move(code);
}

std::string SystemLanguageCode() {
    // An override holding an empty string still wins over the environment.
    if (Override()) return *Override();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable does not count, as the C library treats it.
        if (value == nullptr || *value == '\0') continue;
        // The first non-empty variable decides, even without a code: LC_ALL=C with LANG=ru_RU
        // gives an empty result.
        return LanguageCodeOf(value);
    }
    return {};
}

}  // namespace engine
