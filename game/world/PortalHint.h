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
// does nothing.
class PortalHint : public engine::Component {
public:
    const PortalController* portal = nullptr;
    const WaveManager* waves = nullptr;
    engine::SceneObject* hint = nullptr;
    std::string openKey = "portal_open";
    std::string needOrcsKey = "portal_need_orcs";

    void Refresh() {
        if (!portal || !hint) return;
        if (hint->ActiveSelf() == portal->IsOpened()) hint->SetActive(!portal->IsOpened());
        if (portal->IsOpened()) return;
        const std::string& key = !waves || waves->CanOpen() ? openKey : needOrcsKey;
        if (auto* text = hint->GetComponent<Vorn::LocalizedString>(); text && text->_key != key)
            text->SetKey(key, text->_useToken);
    }

protected:
    void OnFrame() override { Refresh(); }
};

}  // namespace game
