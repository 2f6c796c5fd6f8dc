/*
 * Follows the result of each commit through Saves::onCommited while enabled, and shows or hides
 * the notice object to match the last one heard.
 */
#include "vorn/saves/UnsavedNotice.h"

#include "vorn/saves/Saves.h"

namespace Vorn {

void UnsavedNotice::OnFirstFrame() {
    Show();
}

void UnsavedNotice::Show() {
    // Touches the object only when its state differs from `failing_`.
    if (notice && notice->ActiveSelf() != failing_) notice->SetActive(failing_);
}

void UnsavedNotice::OnEnabled() {
    Saves::onCommited.Add(this, &UnsavedNotice::OnCommited);
}

void UnsavedNotice::OnDisabled() {
    Saves::onCommited.Remove(this, &UnsavedNotice::OnCommited);
}

void UnsavedNotice::OnDestroyed() {
    Saves::onCommited.Remove(this, &UnsavedNotice::OnCommited);
}

void UnsavedNotice::OnCommited(bool success) {
    failing_ = !success;
    Show();
}

}  // namespace Vorn
