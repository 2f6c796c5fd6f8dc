#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/economy/Context.h"
#include "game/upgrades/UpgradePanel.h"
#include "game/upgrades/UpgradesContext.h"

namespace game {

// Sets up the game scene's contexts, in list order, when the scene is created, then builds
// the upgrade panel.
class ParametersContext : public engine::Component {
public:
    std::vector<Context*> contexts;
    UpgradesManager* upgradesManager = nullptr;

protected:
    void OnCreated() override {
        for (auto* context : contexts)
            if (context) context->Initialize();
        if (upgradesManager)
            if (auto* upgrades = Object().GetComponent<UpgradesContext>())
                upgradesManager->Initialize(*upgrades);
    }
};

}  // namespace game
