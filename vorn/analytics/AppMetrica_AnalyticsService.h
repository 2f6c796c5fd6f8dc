#pragma once

#include <string>
#include <vector>

#include "vorn/analytics/Analytics.h"

namespace Vorn {

// Reports events to the mobile analytics SDK, with the player's day count added.
class AppMetrica_AnalyticsService : public AnalyticsService {
public:
    static constexpr const char* kDaysSinceReg = "days since reg";

    // Events after which the SDK's buffer is sent at once.
    std::vector<std::string> _sendBufferEventKeys;
    bool bLogEventsOnDevice = false;

    bool supported() const override { return true; }
    void Initialize() override { InitCompleted(); }
    void SendEvent(const std::string& eventKey, EventParameters* parameters) override;

protected:
    // The buffered events must not be lost when the application ends.
    void OnQuit() override;

private:
    void SendCustomEvent(const std::string& eventName, EventParameters* parameters,
                         bool bSendEventsBuffer);
};

}  // namespace Vorn
