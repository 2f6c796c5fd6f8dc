/*
 * Forwards game events to the chosen analytics service and logs them. SendEvent needs a registered
 * manager with a service and throws otherwise. EventText builds the text both for the manager's
 * log and for the editor service, so the two read alike.
 */
#include "vorn/analytics/Analytics.h"

#include "engine/core/Errors.h"
#include "vorn/core/Core.h"

namespace Vorn {

Analytics* Analytics::instance = nullptr;

AnalyticsService* Analytics::service() {
    return instance ? dynamic_cast<AnalyticsService*>(instance->supportedService()) : nullptr;
}

void Analytics::SendEvent(const std::string& eventName, EventParameters* parameters) {
    AnalyticsService* s = service();
    if (!s)
        throw engine::InvalidOperationError(Core::Prefix("Vorn Analytics") +
                                            "Event sent before the manager is initialised.");
    // The service goes first because it may add parameters that the log text should include.
    s->SendEvent(eventName, parameters);
    instance->Log(EventText(eventName, parameters));
}

std::string Analytics::EventText(const std::string& eventName, const EventParameters* parameters) {
    std::string text = "Event sent: " + eventName;
    if (parameters)
        for (const auto& [key, value] : parameters->Entries())
            text += "\n" + key + ": " + EventParameters::ToText(value);
    return text;
}

void Analytics::OnInitialized() {
    instance = this;
    Log(Core::Message::Initialized(managerName()));
}

void Analytics::OnDestroyed() {
    // Leaves the pointer alone if another manager has replaced this one.
    if (instance == this) instance = nullptr;
}

void Editor_AnalyticsService::SendEvent(const std::string& eventKey, EventParameters* parameters) {
    Core::LogEditor(Analytics::EventText(eventKey, parameters));
}

}  // namespace Vorn
