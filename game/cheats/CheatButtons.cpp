/*
 * Counts clicks down from eight and acts when the count reaches zero, tinting the button to show
 * that it fired. The count goes on below zero, which is why a test for exactly zero fires once and
 * a test for zero or less keeps firing.
 */
#include "game/cheats/CheatButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/world/StageSpawner.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {
namespace {

void Tint(engine::Component& c, engine::Color color) {
    if (auto* image = c.Object().GetComponent<engine::Image>()) image->color(color);
}

}  // namespace

void DeleteSaves_Button::OnClick() {
    if (--click != 0) return;
    engine::Prefs().DeleteAll();
    Vorn::Saves::Delete();
    Tint(*this, {1, 0, 0, 1});
}

void SkipAds_Button::OnClick() {
    if (--click != 0) return;
    // Not committed here; the next commit writes it.
    Vorn::Saves::Bool[Vorn::Key_Save::ads_enabled].Value(false);
    Tint(*this, {0, 1, 0, 1});
}

void SetRelease_Button::OnClick() {
    if (--click > 0) return;
    // The stage may be gone by now; then the click only tints the button.
    if (auto* s = stage.Get()) s->EndStage();
    Tint(*this, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1});
}

}  // namespace game
