/*
 * Mirrors a label onto its shadow, copying text, size and wrap only when something changed.
 */
#include "game/ui/TextShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void TextShadow::Follow() {
    if (!label || !shadow) return;
    shadow->alignment(label->horizontalAlignment(), label->verticalAlignment());
    // The size is compared as well, since a label can be refitted while its text stays the same.
    if (label->textVersion() == seen_ && label->fontSize() == seenSize_) return;
    seen_ = label->textVersion();
    seenSize_ = label->fontSize();
    shadow->text(label->text());
    shadow->fontSize(label->fontSize());
    shadow->wrap(label->wrap());
}

void TextShadow::Show(bool on) {
    if (shadow && shadow->Object().ActiveSelf() != on) shadow->Object().SetActive(on);
    if (on) Follow();
}

}  // namespace game
