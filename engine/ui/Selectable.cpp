/*
 * Derives a control's visual state on demand from its flags and picks the matching tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::OnCreated() {
    // Called for its side effect: first use registers the input-phase update.
    EventSystem::Of(GetEngine());
}

Selectable::SelectionState Selectable::state() const {
    // Tested before pressed_, so switching interactable off mid-press shows Disabled.
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    switch (state()) {
        case SelectionState::Pressed:
            return colors.pressedColor;
        case SelectionState::Disabled:
            return colors.disabledColor;
        case SelectionState::Normal:
            break;
    }
    return colors.normalColor;
}

}  // namespace engine
