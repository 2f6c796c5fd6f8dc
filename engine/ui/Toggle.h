#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A switch that flips on each click. Setting isOn raises onValueChanged only when the value
// changes; SetIsOnWithoutNotify never raises it. The graphic (a check mark) is enabled while
// the toggle is on.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void isOn(bool on) {
        if (on == isOn_) return;
        SetIsOnWithoutNotify(on);
        onValueChanged.Invoke(on);
    }
    void SetIsOnWithoutNotify(bool on) {
        isOn_ = on;
        if (Graphic* g = graphic_.Get()) g->Enabled(on);
    }

    Graphic* graphic() const { return graphic_.Get(); }
    void graphic(Graphic* g) {
        graphic_ = g;
        if (g) g->Enabled(isOn_);
    }

protected:
    void OnPointerClick() override {
        if (IsInteractable()) isOn(!isOn_);
    }

private:
    bool isOn_ = true;
    Handle<Graphic> graphic_;
};

}  // namespace engine
