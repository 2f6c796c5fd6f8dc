#include "vorn/ui/ButtonHandler.h"

#include "vorn/sound/Sound.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneObject.h"

namespace Vorn {
namespace {

engine::Button* Find(const engine::Component& c) {
    auto* b = c.Object().GetComponent<engine::Button>();
    if (!b) throw engine::KeyNotFoundError("No button on '" + c.Object().Name() + "'");
    return b;
}

}  // namespace

engine::Button* ButtonHandler::button() {
    if (!_button) _button = Find(*this);
    return _button.Get();
}

void ButtonHandler::OnFirstFrame() {
    _button = Find(*this);
    _button->onClick.Add(this, "OnClick", [this] {
        if (!clickSound.empty()) Sound::PlaySFX(clickSound);
        OnClick();
    });
}

void ButtonHandler::OnDestroyed() {
    // The button may outlive this handler; it must not call into a freed one.
    if (auto* b = _button.Get()) b->onClick.RemoveReceiver(this);
}

}  // namespace Vorn
