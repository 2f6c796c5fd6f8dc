#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorn/core/Service.h"

namespace Vorn {

// What the game talks to for one platform-dependent facility. At boot it picks the first
// supported service of its list, initialises it, and is initialised when that service is.
class Manager : public Initializable {
public:
    bool _debugLogs = false;
    std::vector<Service*> _services;

    void Initialize() override;
    virtual std::string managerName() const = 0;

    // Writes the line with the manager's prefix when its debug logs are on.
    void Log(std::string_view message) const;

protected:
    Service* GetSupportedService() const;
    Service* supportedService() const { return supportedService_; }
    void supportedService(Service* s) { supportedService_ = s; }

private:
    Service* supportedService_ = nullptr;
};

}  // namespace Vorn
