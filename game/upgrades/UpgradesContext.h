#pragma once

#include <vector>

#include "game/data/UpgradesSO.h"
#include "game/economy/Context.h"

namespace game {

// Hands the upgrade entries to the upgrade panel.
class UpgradesContext : public Context {
public:
    UpgradesSO* so = nullptr;
    std::vector<UpgradeEntryData*> upgrades;

    void Initialize() override {
        upgrades.clear();
        if (so)
            for (auto& u : so->upgrades) upgrades.push_back(&u);
    }
    const std::vector<UpgradeEntryData*>& GetUpgrades() const { return upgrades; }
};

}  // namespace game
