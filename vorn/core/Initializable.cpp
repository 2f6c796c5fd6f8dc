/*
 * Completes an initialisable once. The flag is set before the hook and the event, so both see it
 * as initialized and a nested call returns at once.
 */
#include "vorn/core/Initializable.h"

namespace Vorn {

void Initializable::InitCompleted() {
    if (initialized_) return;
    initialized_ = true;
    OnInitialized();
    onInitialized.Invoke();
}

}  // namespace Vorn
