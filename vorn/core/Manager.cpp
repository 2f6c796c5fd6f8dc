/*
 * Chooses a manager's service and ties the manager's completion to it.
 */
#include "vorn/core/Manager.h"

#include "engine/core/Log.h"
#include "vorn/core/Core.h"

namespace Vorn {

void Manager::Initialize() {
    supportedService_ = GetSupportedService();
    // Must be added before Initialize: a service may complete inside that call, and the manager
    // would then miss the event and hold up the boot.
    supportedService_->onInitialized.Add(this, "InitCompleted", [this] { InitCompleted(); });
    supportedService_->Initialize();
}

Service* Manager::GetSupportedService() const {
    // List order is priority; empty slots are skipped.
    for (auto* service : _services)
        if (service && service->supported()) return service;
    Core::Error::NoSupportedService(managerName());
}

void Manager::Log(std::string_view message) const {
    if (_debugLogs) engine::Log::Info(Core::Prefix(managerName()) + std::string(message));
}

}  // namespace Vorn
