/*
 * Delays its own completion by polling a list of others from a routine.
 */
#include "vorn/localization/TokenMediator.h"

#include <algorithm>

namespace Vorn {

void TokenMediator::Initialize() {
    StartRoutine(WaitInitialization());
}

engine::Routine TokenMediator::WaitInitialization() {
    for (;;) {
        // Null entries count as ready, and the result is acted on one frame after the test.
        const bool all = std::all_of(_waitInitialization.begin(), _waitInitialization.end(),
                                     [](const Initializable* i) { return !i || i->initialized(); });
        co_await engine::NextFrame();
        if (all) break;
    }
    InitCompleted();
}

}  // namespace Vorn
