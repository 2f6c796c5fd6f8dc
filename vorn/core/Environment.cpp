/*
 * Publishes the component's test flag process-wide, sets the frame rate target and completes at
 * once.
 */
#include "vorn/core/Environment.h"

#include "engine/core/Engine.h"

namespace Vorn {

bool Environment::test_ = false;

void Environment::Initialize() {
    test_ = _testVersion;
    GetEngine().TargetFrameRate(60);
    InitCompleted();
}

}  // namespace Vorn
