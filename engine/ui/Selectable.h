#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class EventSystem;

// The base of the interface's pressable controls. The event system presses the first enabled
// Selectable it meets from the top-most hit graphic up through its parents; a control that is
// not interactable swallows the press. The visual state is data for the renderer, which tints
// targetGraphic with the colour of the state.
class Selectable : public Component {
public:
    enum class SelectionState { Normal, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor = Color::White();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable() const { return interactable_; }
    void interactable(bool on) { interactable_ = on; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
    SelectionState state() const;
    Color CurrentTint() const;

    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void targetGraphic(Graphic* g) { targetGraphic_ = g; }
    ColorBlock colors;

protected:
    friend class EventSystem;
    void OnCreated() override;
    void OnDisabled() override { pressed_ = false; }
    // A press went down here and came up over this control.
    virtual void OnPointerClick() = 0;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Handle<Graphic> targetGraphic_;
};

}  // namespace engine
