/*
 * Turns event parameters into one compact JSON object and hands it to the page bridge with the
 * counter id. SendEvent first flattens each typed value to text, and ToJson then lets
 * GetValueString work out the JSON type again from that text. A text parameter that reads as a
 * number or a boolean is therefore sent as one.
 */
#include "vorn/analytics/YandexMetrica_AnalyticsService.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/Invariant.h"
#include "vorn/analytics/JsonText.h"
#include "vorn/core/Environment.h"
#include "vorn/yandexgames/YG_Bridge.h"

namespace Vorn {
namespace {

// Accepts true or false in any letter case, with white space around it: " TRUE " gives true. Other
// text gives no value, which differs from false.
std::optional<bool> ParseBool(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // Only the text is lowered, so the word passed in must already be lower case.
    auto is = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (is("true")) return true;
    if (is("false")) return false;
    return std::nullopt;
}

}  // namespace

bool YandexMetrica_AnalyticsService::supported() const {
    return Environment::platform() == Environment::Platform::WebGL && !Environment::editor();
}

void YandexMetrica_AnalyticsService::SendEvent(const std::string& eventName,
                                               EventParameters* parameters) {
    TextMap texts;
    // Null parameters are allowed and give the same empty data as an empty list.
    if (parameters)
        for (const auto& [key, value] : parameters->Entries())
            texts.emplace_back(key, EventParameters::ToText(value));
    std::string eventData = texts.empty() ? std::string() : ToJson(texts);
    YandexGames::YG_Analytics::SendEvent(_counterId, eventName, eventData);
}

std::string YandexMetrica_AnalyticsService::ToJson(const TextMap& parameters) {
    std::string json = "{";
    // Counts the entries written, since the list may hold nothing but skipped ones.
    int count = 0;
    for (const auto& [key, value] : parameters) {
        if (key.empty() || value.empty()) continue;
        // Keys are escaped too: a quote in a key must not end the JSON string early.
        json += JsonText::Quote(key) + ":" + GetValueString(value) + ",";
        ++count;
    }
    if (count == 0) return "";
    // Drops the comma after the last entry: {"a":1, becomes {"a":1 before the brace is added.
    json.pop_back();
    return json + "}";
}

std::string YandexMetrica_AnalyticsService::GetValueString(const std::string& value) {
    // Integers are tried before floats, so whole numbers keep their integer form and do not pass
    // through a float.
    if (auto i = engine::Invariant::ParseInt32(value)) return engine::Invariant::FormatInt(*i);
    // Infinities and NaN read as floats but are no JSON numbers; they stay texts.
    if (auto f = engine::Invariant::ParseFloat(value); f && std::isfinite(*f))
        return engine::Invariant::FormatFloat(*f);
    // This is where the "True" that ToText makes from a bool turns into the JSON literal true.
    if (auto b = ParseBool(value)) return *b ? "true" : "false";
    return JsonText::Quote(value);
}

}  // namespace Vorn
