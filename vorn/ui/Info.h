#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace Vorn {

// A text display: subscribed to its model while enabled, and refreshed each time it is enabled
// so a change made while it was hidden shows when it returns. Unsubscribe runs again when it is
// destroyed; removing a handler that is not subscribed does nothing.
class Info : public engine::Component {
protected:
    // The label on this object, looked up on first use; throws if there is none.
    engine::Text* text();

    void OnEnabled() override {
        Subscribe();
        UpdateValue();
    }
    void OnDisabled() override { Unsubscribe(); }
    void OnDestroyed() override { Unsubscribe(); }
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    virtual void UpdateValue() = 0;

    engine::Handle<engine::Text> _text;
};

}  // namespace Vorn
