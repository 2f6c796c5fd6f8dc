#pragma once

#include "engine/core/Component.h"

namespace game {

class WaveManager;

// The portal the walkers gather at; opened by the player's click.
class PortalController : public engine::Component {
public:
    WaveManager* waveManager = nullptr;
    bool canClick = true;
    bool isOpen = false;

    void ClosePortal() { isOpen = false; }
};

}  // namespace game
