/*
 * Lays out a stage's spawn grid around its object's position, and wakes the enemies listed for it.
 * The grid must be generated before positions are asked for, and again if the stage moves, since
 * it stores finished positions.
 */
#include "game/world/Stage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Unit.h"

namespace game {

void Stage::GenerateGrid() {
    spawnPositions.assign(size_t(rows + 1), std::vector<engine::Vec2>(size_t(columns + 1)));
    startPosition = Object().Position();
    // Centres the configured cells: 10 columns 0.4 apart put column 0 at -1.8 and column 9 at
    // +1.8. The loops include the upper index, so column 10 exists too, at +2.2.
    const engine::Vec2 offset{0.5f * distanceBetweenCells.x * float(columns - 1),
                              0.5f * distanceBetweenCells.y * float(rows - 1)};
    for (int32_t row = 0; row <= rows; ++row)
        for (int32_t col = 0; col <= columns; ++col)
            spawnPositions[size_t(row)][size_t(col)] =
                startPosition - offset +
                engine::Vec2{distanceBetweenCells.x * float(col),
                             distanceBetweenCells.y * float(row)};
}

engine::Vec2 Stage::GetSpawnPosition(int32_t row, int32_t col) const {
    if (row < 0 || col < 0 || row > rows || col > columns || size_t(row) >= spawnPositions.size()) {
        engine::Log::Error("Invalid grid position requested. Requested x:" + std::to_string(row) +
                           " y:" + std::to_string(col));
        return {};
    }
    return spawnPositions[size_t(row)][size_t(col)];
}

void Stage::SetCurrentStage() {
    for (auto& handle : enemies_) {
        Unit* unit = handle.Get();
        // Handles of enemies already gone give null.
        if (!unit) continue;
        unit->Enabled(true);
        StartRoutine(unit->UpdateState());
    }
}

void Stage::ChangeSprite(const engine::Sprite& sprite) {
    if (spriteRenderer) spriteRenderer->sprite = sprite;
}

}  // namespace game
