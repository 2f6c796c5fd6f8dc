#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "vorn/core/Initializable.h"

namespace Vorn {

// Completes once every initialisable of its list has, checking once a frame; it always waits
// at least one frame.
class TokenMediator : public Initializable {
public:
    std::vector<Initializable*> _waitInitialization;

    void Initialize() override;

private:
    engine::Routine WaitInitialization();
};

}  // namespace Vorn
