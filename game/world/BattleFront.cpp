#include "game/world/BattleFront.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/BattleManager.h"
#include "game/battle/Unit.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"

namespace game {

std::optional<float> BattleFrontX(float ahead) {
    const StageSpawner* world = StageSpawner::instance;
    if (!world || world->currentStages.empty()) return std::nullopt;
    const size_t index = size_t(
        std::clamp<int32_t>(world->currentStageIndex, 0, int32_t(world->currentStages.size()) - 1));
    const Stage* stage = world->currentStages[index];
    if (!stage) return std::nullopt;
    // Where the stage's enemies are: mostly on their stage, but a crowd can push them off it.
    float stageX = 0;
    int alive = 0;
    for (const auto& handle : stage->GetEnemies())
        if (const Unit* u = handle.Get(); u && u->IsAlive) {
            stageX += u->Object().Position().x;
            ++alive;
        }
    stageX = alive ? stageX / float(alive) : stage->Object().Position().x;
    const BattleManager* registry = BattleManager::Instance();
    if (!registry) return stageX;
    // The army's lead: its first eighth (one orc at least), so neither the one orc that ran
    // ahead nor a new wave at the gate pulls the view away from the fight.
    static std::vector<float> xs;  // main thread only
    xs.clear();
    for (const Unit* orc : registry->GetAllies())
        if (orc && orc->IsAlive) xs.push_back(orc->Object().Position().x);
    if (xs.empty()) return stageX;
    const auto lead = xs.begin() + std::ptrdiff_t(xs.size() / 8);
    std::nth_element(xs.begin(), lead, xs.end(), std::greater<float>());
    return std::min(stageX, *lead + ahead);
}

std::optional<float> GateViewEdge(const engine::SceneObject& gate, float gateHalfWidth) {
    const StageSpawner* world = StageSpawner::instance;
    if (!world || world->currentStages.empty()) return std::nullopt;
    if (const BattleManager* registry = BattleManager::Instance())
        for (const Unit* orc : registry->GetAllies())
            if (orc && orc->IsAlive) return std::nullopt;
    const size_t index = size_t(
        std::clamp<int32_t>(world->currentStageIndex, 0, int32_t(world->currentStages.size()) - 1));
    const Stage* stage = world->currentStages[index];
    if (!stage) return std::nullopt;
    const float gateX = gate.Position().x, stageX = stage->Object().Position().x;
    if (gateX >= stageX || stageX - gateX >= StageSpawner::kStageSpacing) return std::nullopt;
    constexpr float kMargin = 0.1f;
    return gateX - gateHalfWidth - kMargin;
}

}  // namespace game
