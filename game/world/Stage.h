#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace game {

class Unit;

// One battle field of a world: a background and a grid of cells on which its enemies stand.
class Stage : public engine::Component {
public:
    int32_t rows = 13;
    int32_t columns = 10;
    engine::Vec2 distanceBetweenCells{0.4f, 0.3f};
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Vec2 startPosition;
    std::vector<std::vector<engine::Vec2>> spawnPositions;  // [row][column]

    void Initialize() { GenerateGrid(); }
    void GenerateGrid();
    engine::Vec2 GetSpawnPosition(int32_t row, int32_t col) const;
    // Handles, because a dead enemy's object goes two seconds after its death.
    void SetEnemies(std::vector<engine::Handle<Unit>> entries) {
        enemies_ = std::move(entries);
        enemiesVersion_ = NextEnemiesVersion();
    }
    const std::vector<engine::Handle<Unit>>& GetEnemies() const { return enemies_; }
    // Changes with every SetEnemies of any stage: what was learnt about one list (where its
    // boss stands) holds while it stays the same.
    uint64_t EnemiesVersion() const { return enemiesVersion_; }
    // Wakes the stage's enemies: switches them on and starts their update loops here.
    void SetCurrentStage();
    void ChangeSprite(const engine::Sprite& sprite);

private:
    static uint64_t NextEnemiesVersion() {
        static uint64_t last = 0;  // main thread only
        return ++last;
    }
    std::vector<engine::Handle<Unit>> enemies_;
    uint64_t enemiesVersion_ = NextEnemiesVersion();
};

}  // namespace game
