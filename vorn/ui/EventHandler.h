#pragma once

#include "engine/core/Component.h"

namespace Vorn {

// Subscribed to its model exactly while enabled.
class EventHandler : public engine::Component {
protected:
    void OnEnabled() override { Subscribe(); }
    void OnDisabled() override { Unsubscribe(); }
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
};

}  // namespace Vorn
