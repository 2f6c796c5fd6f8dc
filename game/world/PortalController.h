#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class WaveManager;

// The portal the walkers gather at: opened by the player's click, closed at a world's end.
class PortalController : public engine::Component {
public:
    engine::SceneObject* portal = nullptr;  // the open portal's look
    WaveManager* waveManager = nullptr;
    bool opened = false;
    bool canClick = true;

    bool IsOpened() const { return opened; }
    void OpenPortal();
    void ClosePortal();
    void Click();
    void SetClick(bool cl);
};

}  // namespace game
