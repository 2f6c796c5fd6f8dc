// The event data the game writes as JSON: the analytics file's lines and the portal's event
// data must parse (nlohmann-json is the judge) and carry the names, keys and values given.
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Invariant.h"
#include "fuzz/FuzzSupport.h"
#include "vorn/analytics/AppMetrica.h"
#include "vorn/analytics/EventParameters.h"
#include "vorn/analytics/JsonText.h"
#include "vorn/analytics/YandexMetrica_AnalyticsService.h"

using nlohmann::json;

namespace {

bool ValidUtf8(const std::string& s) {
    try {
        (void)json(s).dump();  // throws type_error 316 on invalid UTF-8
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

json Parse(const std::string& text, const char* what) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        fuzz::Fail(std::string(what) + " is not JSON: " + e.what(), text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    fuzz::Bytes in(data, size);
    const std::string eventName = in.Text(24);
    Vorn::EventParameters parameters;
    Vorn::YandexMetrica_AnalyticsService::TextMap texts;
    while (!in.empty()) {
        const uint8_t kind = in.Byte() % 4;
        std::string key = in.Text(16);
        switch (kind) {
            case 0:
                parameters.Add(key, int32_t(uint32_t(in.Byte()) << 24 | in.Byte()));
                break;
            case 1: {
                uint32_t bits = uint32_t(in.Byte()) << 24 | uint32_t(in.Byte()) << 16 |
                                uint32_t(in.Byte()) << 8 | in.Byte();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                parameters.Add(key, f);
                break;
            }
            case 2:
                parameters.Add(key, bool(in.Byte() & 1));
                break;
            default:
                parameters.Add(key, in.Text(32));
                break;
        }
        texts.emplace_back(key, in.Text(24));
    }

    // One line of the analytics file.
    const std::string line = Vorn::AppMetrica::EventLine(eventName, parameters);
    if (line.find('\n') != std::string::npos) fuzz::Fail("a line feed inside an event line", line);
    const json event = Parse(line, "the event line");
    if (ValidUtf8(eventName) && event.at("event") != eventName)
        fuzz::Fail("the event name changed", line);
    const json& params = event.at("params");
    // Bytes that are not UTF-8 become U+FFFD, so such keys may meet; check the values only
    // when every key is UTF-8.
    bool keysKept = true;
    for (const auto& entry : parameters.Entries()) keysKept = keysKept && ValidUtf8(entry.first);
    for (const auto& [key, value] : parameters.Entries()) {
        if (!keysKept) break;
        if (!params.contains(key)) fuzz::Fail("a parameter is missing: " + key, line);
        const json& got = params.at(key);
        if (auto* i = std::get_if<int32_t>(&value); i && got != *i)
            fuzz::Fail("an integer changed", line);
        if (auto* b = std::get_if<bool>(&value); b && got != *b)
            fuzz::Fail("a boolean changed", line);
        if (auto* s = std::get_if<std::string>(&value); s && ValidUtf8(*s) && got != *s)
            fuzz::Fail("a text changed", line);
        if (auto* f = std::get_if<float>(&value); f && std::isfinite(*f)) {
            if (!got.is_number()) fuzz::Fail("a finite float is no number", line);
            const std::string expected = engine::Invariant::FormatFloat(*f);
            // JSON's -0 may read back as the integer 0.
            if (engine::Invariant::FormatFloat(got.get<float>()) != expected && *f != 0)
                fuzz::Fail("a float changed", line);
        }
    }

    // The portal's event data: empty, or one JSON object.
    const std::string eventData = Vorn::YandexMetrica_AnalyticsService::ToJson(texts);
    if (!eventData.empty()) {
        const json object = Parse(eventData, "the portal event data");
        if (!object.is_object()) fuzz::Fail("the portal event data is no object", eventData);
        for (const auto& [key, value] : texts)
            if (!key.empty() && !value.empty() && ValidUtf8(key) && !object.contains(key))
                fuzz::Fail("a portal parameter is missing: " + key, eventData);
    } else {
        for (const auto& [key, value] : texts)
            if (!key.empty() && !value.empty()) fuzz::Fail("the portal data lost its entries", "");
    }

    // Any text quoted is a JSON string, and one that is UTF-8 comes back as it was.
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const json quoted = Parse(Vorn::JsonText::Quote(raw), "a quoted text");
    if (!quoted.is_string()) fuzz::Fail("a quoted text is no string", raw);
    if (ValidUtf8(raw) && quoted.get<std::string>() != raw)
        fuzz::Fail("a quoted text changed", raw);
    return 0;
}
