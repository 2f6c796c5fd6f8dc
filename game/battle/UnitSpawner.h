#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/data/EconomySO.h"
#include "game/data/EnemiesSO.h"

namespace engine {
class SceneObject;
}

namespace game {

class Unit;

// Turns data into battle units: orcs from the portal, enemies on the stages.
class UnitSpawner : public engine::Component {
public:
    static constexpr const char* kBossPrefix = "boss_";

    engine::SceneObject* parent = nullptr;
    const EnemiesSO* enemies = nullptr;
    engine::Template allyTemplate;
    engine::Template enemyTemplate;
    // Enemies whose key starts with "boss_" are made from this one.
    engine::Template bossTemplate;
    engine::Vec2 X{-2.4f, 0};
    engine::Vec2 Y{2, 4.5f};
    // How much tougher and richer than their statistics the enemies made from now on are; a
    // boss takes bossHpShare of the hit points the factor adds.
    CycleFactors enemyScale;
    float bossHpShare = 1;

    // Creates one orc in the area X, Y (left of the stage the world was built at) and sets it
    // chasing.
    Unit* SpawnUnit(const UnitData& data);
    // Creates one idle, inert enemy; nullptr (and nothing registered) when the key has no
    // statistics.
    Unit* SpawnEnemy(engine::Vec2 position, const std::string& key);

    static bool IsBossKey(const std::string& key);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

}  // namespace game
