#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Toggle.h"

namespace Vorn {

// A behaviour of the toggle on its object: it shows startValue from the first frame on, and
// every change calls OnSwitch, the start value's included when it differs.
class ToggleHandler : public engine::Component {
public:
    engine::Toggle* toggle() const { return toggle_.Get(); }

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
    virtual bool startValue() const = 0;
    virtual void OnSwitch(bool value) = 0;

private:
    engine::Handle<engine::Toggle> toggle_;
};

}  // namespace Vorn
