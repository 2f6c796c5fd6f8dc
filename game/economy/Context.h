#pragma once

#include "engine/core/Component.h"

namespace game {

// A scene context of the game scene; the scene's ParametersContext initialises them in order.
class Context : public engine::Component {
public:
    virtual void Initialize() = 0;
};

}  // namespace game
