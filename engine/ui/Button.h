#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick when a press goes down and comes up over it while it is interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    // Clicks it as the pointer would: only while it is interactable.
    void Press() {
        if (IsInteractable()) onClick.Invoke();
    }

protected:
    void OnPointerClick() override { Press(); }
};

}  // namespace engine
