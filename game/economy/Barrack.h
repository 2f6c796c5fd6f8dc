#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

// One barrack: the orcs bought for one orc kind, sent along its path every wave.
class Barrack : public engine::Component {
public:
    std::string key;
    int32_t amountToSpawn = 5;
    int32_t maxAmount = 15;
    int32_t cost = 0;
    int32_t spawned = 0;

    void ResetSpawned() { spawned = 0; }
    // A new world: the barrack holds no orcs any more.
    void ResetForNextWorld() {
        spawned = 0;
        amountToSpawn = 0;
    }
};

}  // namespace game
