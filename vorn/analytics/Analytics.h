#pragma once

#include <string>

#include "vorn/analytics/EventParameters.h"
#include "vorn/core/Manager.h"

namespace Vorn {

class AnalyticsService;

// The analytics manager: hands every event to the chosen service and logs what was sent.
class Analytics : public Manager {
public:
    static Analytics* instance;
    static AnalyticsService* service();

    // The parameters may be absent (nullptr). A service may add entries to a present map;
    // the log line shows them.
    static void SendEvent(const std::string& eventName, EventParameters* parameters = nullptr);
    static void SendEvent(const std::string& eventName, EventParameters parameters) {
        SendEvent(eventName, &parameters);
    }

    // "Event sent: NAME", then one "\nKEY: VALUE" line per entry of a present map.
    static std::string EventText(const std::string& eventName, const EventParameters* parameters);

    std::string managerName() const override { return "Vorn Analytics"; }

    static void ResetForTests() { instance = nullptr; }

protected:
    void OnInitialized() override;
    void OnDestroyed() override;
};

// A platform back-end of the analytics manager.
class AnalyticsService : public Service {
public:
    virtual void SendEvent(const std::string& eventKey, EventParameters* parameters) = 0;
};

// Writes each event to the editor-mode log instead of sending it.
class Editor_AnalyticsService : public AnalyticsService {
public:
    bool _useInBuild = false;

    bool supported() const override { return _useInBuild; }
    void Initialize() override { InitCompleted(); }
    void SendEvent(const std::string& eventKey, EventParameters* parameters) override;
};

}  // namespace Vorn
