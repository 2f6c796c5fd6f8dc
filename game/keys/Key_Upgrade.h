#pragma once

namespace game {

// The keys of the upgrade parameters the code refers to.
struct Key_Upgrade {
    static constexpr const char* spawnRate = "spawnRate";
    static constexpr const char* clickPower = "clickPower";
    static constexpr const char* damage = "damage";
    static constexpr const char* hp = "hp";
    static constexpr const char* speed = "speed";
    static constexpr const char* loot = "lootAdded";
};

}  // namespace game
