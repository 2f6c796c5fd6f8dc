#include "vorn/ui/ToggleHandler.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace Vorn {

void ToggleHandler::OnFirstFrame() {
    toggle_ = Object().GetComponent<engine::Toggle>();
    if (!toggle_) throw engine::KeyNotFoundError("No toggle on '" + Object().Name() + "'");
    // Listening first, so a start value that differs reaches OnSwitch at once.
    toggle_->onValueChanged.Add(this, &ToggleHandler::OnSwitch);
    toggle_->isOn(startValue());
}

void ToggleHandler::OnDestroyed() {
    if (auto* t = toggle_.Get()) t->onValueChanged.Remove(this, &ToggleHandler::OnSwitch);
}

}  // namespace Vorn
