#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/economy/Context.h"

namespace game {

// Sets up the game scene's contexts, in list order, when the scene is created.
class ParametersContext : public engine::Component {
public:
    std::vector<Context*> contexts;

protected:
    void OnCreated() override {
        for (auto* context : contexts)
            if (context) context->Initialize();
    }
};

}  // namespace game
