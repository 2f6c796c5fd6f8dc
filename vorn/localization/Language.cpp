/*
 * Converts between Language values and their short text codes. Both parsers lower-case their input
 * first, so "Tr" matches "tr"; they differ only in what an unknown text yields.
 */
#include "vorn/localization/Language.h"

#include <cctype>

#include "engine/core/Errors.h"

namespace Vorn {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for a negative value other than EOF, which a plain char above 127 can
    // become.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string LanguageName(Language language) {
    switch (language) {
        case Language::RU:
            return "RU";
        case Language::EN:
            return "EN";
        case Language::TR:
            return "TR";
    }
    // Reached only by a number cast to Language that is none of the enumerators.
    throw engine::Error("Wrong language");
}

std::optional<Language> ParseLanguage(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "ru") return Language::RU;
    if (lower == "en") return Language::EN;
    if (lower == "tr") return Language::TR;
    return std::nullopt;
}

Language LanguageFromCode(std::string_view code) {
    const std::string lower = Lower(code);
    if (lower == "ru") return Language::RU;
    if (lower == "tr") return Language::TR;
    return Language::EN;
}

}  // namespace Vorn
