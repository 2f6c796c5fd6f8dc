#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/world/PortalController.h"

namespace game {

// Shows the "open the portal" hint only while there is a portal to open.
class PortalHint : public engine::Component {
public:
    const PortalController* portal = nullptr;
    engine::SceneObject* hint = nullptr;

protected:
    void OnFrame() override {
        if (portal && hint && hint->ActiveSelf() == portal->IsOpened())
            hint->SetActive(!portal->IsOpened());
    }
};

}  // namespace game
