#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vorn/analytics/Analytics.h"

namespace Vorn {

// Passes events with their JSON data to the portal page, which forwards them to a Yandex
// Metrica counter.
class YandexMetrica_AnalyticsService : public AnalyticsService {
public:
    using TextMap = std::vector<std::pair<std::string, std::string>>;

    int32_t _counterId = 0;

    // Only in the web portal build.
    bool supported() const override;
    void Initialize() override { InitCompleted(); }
    void SendEvent(const std::string& eventName, EventParameters* parameters) override;

    // {"key":value,...} without white space; entries with an empty key or value are left
    // out, and no entry left gives the empty text.
    static std::string ToJson(const TextMap& parameters);
    // A whole number, a float, true/false, or else a JSON string.
    static std::string GetValueString(const std::string& value);
};

}  // namespace Vorn
