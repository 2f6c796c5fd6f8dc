/*
 * Forwards rating requests from a static entry point to the service the manager supports.
 * OnInitialized publishes the instance that Request depends on, and OnDestroyed withdraws it.
 */
#include "vorn/review/Review.h"

#include "engine/core/Errors.h"
#include "vorn/core/Core.h"

namespace Vorn {

Review* Review::instance = nullptr;

ReviewService* Review::service() {
    // Null without an instance, and also when the supported service is missing or not a
    // ReviewService.
    return instance ? dynamic_cast<ReviewService*>(instance->supportedService()) : nullptr;
}

void Review::Request(std::function<void()> onOpened, std::function<void()> onClosed) {
    ReviewService* s = service();
    if (!s)
        throw engine::InvalidOperationError(Core::Prefix("Vorn Review") +
                                            "Request before the manager is initialised.");
    s->Request(std::move(onOpened), std::move(onClosed));
    instance->Log("Requested.");
}

void Review::OnInitialized() {
    instance = this;
    Log(Core::Message::Initialized(managerName()));
}

void Review::OnDestroyed() {
    // Leaves a newer instance registered.
    if (instance == this) instance = nullptr;
}

void Test_ReviewService::Request(std::function<void()> onOpened, std::function<void()> onClosed) {
    // Both callbacks run before this call returns, opened first.
    Core::LogEditor("Review opened.");
    if (onOpened) onOpened();
    Core::LogEditor("Review closed.");
    if (onClosed) onClosed();
}

}  // namespace Vorn
