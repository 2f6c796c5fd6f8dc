#include "game/world/BattleFront.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeArt.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/Unit.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"

namespace game {

namespace {

const Stage* CurrentStage() {
    const StageSpawner* world = StageSpawner::instance;
    if (!world || world->currentStages.empty()) return nullptr;
    const size_t index = size_t(
        std::clamp<int32_t>(world->currentStageIndex, 0, int32_t(world->currentStages.size()) - 1));
    return world->currentStages[index];
}

float FightX(const Stage& stage, float ahead) {
    // Where the stage's enemies are: mostly on their stage, but a crowd can push them off it.
    float stageX = 0;
    int alive = 0;
    for (const auto& handle : stage.GetEnemies())
        if (const Unit* u = handle.Get(); u && u->IsAlive) {
            stageX += u->Object().Position().x;
            ++alive;
        }
    stageX = alive ? stageX / float(alive) : stage.Object().Position().x;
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

// The view's left edge that shows the whole gate, while there is a reason to.
std::optional<float> GateViewEdge(const Stage& stage, const engine::SceneObject& gate,
                                  float gateHalfWidth) {
    const float gateX = gate.Position().x, stageX = stage.Object().Position().x;
    if (gateX >= stageX || stageX - gateX >= StageSpawner::kStageSpacing) return std::nullopt;
    // Once an orc is past the gate's ground the fight is the thing to watch.
    if (const BattleManager* registry = BattleManager::Instance())
        for (const Unit* orc : registry->GetAllies())
            if (orc && orc->IsAlive && orc->Object().Position().x > gateX + gateHalfWidth)
                return std::nullopt;
    constexpr float kMargin = 0.1f;
    return gateX - gateHalfWidth - kMargin;
}

}  // namespace

std::optional<float> BattleFrontX(float ahead) {
    const Stage* stage = CurrentStage();
    if (!stage) return std::nullopt;
    auto x = FightX(*stage, ahead);
    const engine::SceneObject* gate = StageSpawner::instance->gate;
    const engine::Camera* camera = engine::Camera::main();
    if (!gate || !camera) return x;
    const auto* art = gate->GetComponent<engine::SpriteRenderer>();
    const float half = art ? engine::ShapeArt::Get(art->sprite.name).size.x / 2 : 0;
    if (const auto edge = GateViewEdge(*stage, *gate, half))
        x = std::min(x, *edge + camera->HalfExtents().x);
    return x;
}

}  // namespace game
