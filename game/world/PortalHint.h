#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/economy/WaveManager.h"
#include "game/world/PortalController.h"
#include "vorn/localization/LocalizedString.h"

namespace game {

// Shows the hint under the portal only while there is a portal to open: "Open portal" once a
// barrack holds an orc, and before that "Hire an orc first", since a tap on the portal then
// does nothing. While the portal can be opened a halo behind it beats: a game resumed with its
// orcs waiting begins with the portal closed, and nothing else says where to tap.
class PortalHint : public engine::Component {
public:
    const PortalController* portal = nullptr;
    const WaveManager* waves = nullptr;
    engine::SceneObject* hint = nullptr;
    engine::SceneObject* glow = nullptr;  // optional
    std::string openKey = "portal_open";
    std::string needOrcsKey = "portal_need_orcs";
    static constexpr float kBeatSeconds = 1.2f;

    void Refresh();
    bool Pointing() const;

protected:
    void OnFrame() override;

private:
    double beat_ = 0;
};

}  // namespace game
