#pragma once

#include <cstdint>
#include <string>

namespace game {

// The statistics of one unit kind, orc or enemy.
struct UnitData {
    // World units a second every unit walks at before the "speed" upgrade adds to it.
    static constexpr float kBaseMoveSpeed = 0.7f;

    std::string key;  // the unit's skin name and lookup key
    float hp = 0;
    float dmg = 0;
    int32_t loot = 0;
    float radius = 0;  // attack reach

    UnitData() = default;
    UnitData(std::string key_, float hp_, float dmg_, int32_t loot_, float radius_)
        : key(std::move(key_)), hp(hp_), dmg(dmg_), loot(loot_), radius(radius_) {}
};

}  // namespace game
