/*
 * Fetches localized text with a fallback, and fills named placeholders in a pattern.
 */
#include "game/ui/LocalText.h"

#include <exception>

#include "vorn/localization/Localization.h"

namespace game {

std::string LocalText(const std::string& key, const std::string& fallback) {
    if (!Vorn::Localization::instance) return fallback;
    try {
        std::string text = Vorn::Localization::GetString(key);
        // A result equal to the key also counts as not found.
        return text.empty() || text == key ? fallback : text;
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string FillIn(std::string pattern,
                   std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
        const std::string token = std::string("{") + name + "}";
        // The search resumes after the inserted value, so a value holding its own token cannot
        // loop. Later pairs still fill tokens that earlier values brought in.
        for (size_t at = pattern.find(token); at != std::string::npos;
             at = pattern.find(token, at + value.size()))
            pattern.replace(at, token.size(), value);
    }
    return pattern;
}

}  // namespace game
