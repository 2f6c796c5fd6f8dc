#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

// Plays the game as a person would, only through the interface: it reads what the labels
// show, finds buttons by name and presses them through the pointer at their places on the
// screen. It hires orcs, opens the portal, buys upgrades in the panel and moves on to the next
// world; it drags the view along to the fight.
class AutoplayBot : public engine::Component {
public:
    float actionInterval = 0.3f;      // game seconds between two presses
    float upgradeVisitInterval = 25;  // game seconds between looks at the upgrade panel
    float reportInterval = 180;       // game seconds between progress lines; 0 for none

protected:
    void OnFrame() override;

private:
    bool Press(const std::string& name);
    bool Visible(const std::string& name) const;
    bool Interactable(const std::string& name) const;
    std::string TextOf(const std::string& name) const;
    bool Act();
    bool BuyUpgrade();
    bool HireOrc();
    // The price the buy button of that orc shows; below 0 when its barrack is full or missing.
    double OrcPrice(const std::string& key) const;
    // What the buy button of that orc shows as its count ("3/15", "MAX").
    std::string OrcCountText(const std::string& key) const;
    void FollowTheFight();
    void Report();

    double nextAction_ = 0;
    double nextUpgradeVisit_ = 10;
    double nextReport_ = 0;
    bool panelOpen_ = false;
    int dragStep_ = 0;
    float dragFrom_ = 0, dragTo_ = 0;
    int hires_ = 0;
};

// Reads a money text in its short form ("950", "1.5K", "2.1B") as a number.
double ParseShortMoney(const std::string& text);

}  // namespace game
