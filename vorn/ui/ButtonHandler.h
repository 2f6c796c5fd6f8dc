#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Vorn {

// A behaviour of the button on its object: every click calls OnClick.
class ButtonHandler : public engine::Component {
public:
    // The button on this object, looked up on first use; throws if there is none.
    engine::Button* button();
    // The sound every handled button plays on a click (a key of the sound cache); none if empty.
    static inline std::string clickSound;

protected:
    // Finds the button and listens to its clicks.
    void OnFirstFrame() override;
    void OnDestroyed() override;
    virtual void OnClick() = 0;

    engine::Handle<engine::Button> _button;
};

}  // namespace Vorn
