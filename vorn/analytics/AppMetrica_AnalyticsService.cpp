/*
 * Adds the whole days since the saved last_time moment to an event, then reports it to the shared
 * AppMetrica instance, which buffers it. Events named in _sendBufferEventKeys also send that
 * buffer at once, and OnQuit sends what remains. When no date can be read, the event still goes
 * out, without the day count.
 */
#include "vorn/analytics/AppMetrica_AnalyticsService.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "vorn/analytics/AppMetrica.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace Vorn {
namespace {

// Whole days from the saved "lt" moment to now, truncated toward zero; none when the saved
// text is missing or does not read as a date.
std::optional<int32_t> DaysSinceLastTime() {
    if (!Saves::String.Contains(Key_Save::last_time)) return std::nullopt;
    auto last = engine::ParseDateTimeInvariant(Saves::String[Key_Save::last_time].Value());
    if (!last) return std::nullopt;
    double seconds = engine::SecondsBetween(*last, engine::GetClock().UtcNow());
    // A gap of 129600 seconds (1.5 days) gives 1; a saved moment half a day ahead gives -0.5,
    // which becomes 0.
    return int32_t(seconds / 86400.0);
}

}  // namespace

void AppMetrica_AnalyticsService::SendEvent(const std::string& eventKey,
                                            EventParameters* parameters) {
    bool sendBuffer = std::find(_sendBufferEventKeys.begin(), _sendBufferEventKeys.end(),
                                eventKey) != _sendBufferEventKeys.end();
    // Declared outside the block below because parameters may point to it until SendCustomEvent
    // returns.
    EventParameters created;
    if (auto days = DaysSinceLastTime()) {
        if (!parameters) parameters = &created;
        // Changes the caller's map in place, replacing a value already stored under this key.
        parameters->Add(kDaysSinceReg, *days);
    }
    SendCustomEvent(eventKey, parameters, sendBuffer);
}

void AppMetrica_AnalyticsService::SendCustomEvent(const std::string& eventName,
                                                  EventParameters* parameters,
                                                  bool bSendEventsBuffer) {
    EventParameters empty;
    const EventParameters& map = parameters ? *parameters : empty;
    if (AppMetrica* sdk = AppMetrica::Instance()) {
        sdk->ReportEvent(eventName, map);
        // Follows the report so that the sent batch includes this event.
        if (bSendEventsBuffer) sdk->SendEventsBuffer();
    } else {
        engine::Log::Error("YandexMetrica instance is null");
    }
    if (bLogEventsOnDevice) {
        std::string text = "Event: " + eventName + " and params: ";
        for (const auto& [key, value] : map.Entries())
            text += "\n" + key + ": " + EventParameters::ToText(value);
        engine::Log::Info(text);
    }
}

void AppMetrica_AnalyticsService::OnQuit() {
    if (AppMetrica* sdk = AppMetrica::Instance()) sdk->SendEventsBuffer();
}

}  // namespace Vorn
