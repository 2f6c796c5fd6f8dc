#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/EconomySO.h"
#include "game/data/LevelsSO.h"
#include "game/economy/Context.h"
#include "vorn/ui/ButtonHandler.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class PortalController;
class Stage;
class UnitSpawner;
class WaveManager;

// Builds the ten stages of the current world, wakes one stage at a time, moves on when the
// current stage is cleared and ends the world after the tenth.
class StageSpawner : public Context {
public:
    static constexpr int32_t kWorlds = 3;
    static constexpr int32_t kWorldBonus = 500;
    static constexpr float kStageSpacing = 5;
    static constexpr float kStageHeight = 2.76f;

    engine::Template stageTemplate;
    const LevelsSO* levels = nullptr;
    // The factors by which every cycle of the worlds done scales the enemies; none: no scaling.
    const EconomySO* economy = nullptr;
    float xOffset = 0;
    engine::SceneObject* parent = nullptr;
    UnitSpawner* spawner = nullptr;
    engine::SceneObject* bossDefeatedWindow = nullptr;
    std::vector<engine::Sprite> fences;
    std::vector<engine::Sprite> portals;
    std::vector<engine::Sprite> stagesSprites;
    engine::Image* fenceImage = nullptr;
    engine::Image* portalImage = nullptr;
    PortalController* portalController = nullptr;
    WaveManager* waveManager = nullptr;
    // The orcs' gate on the field: it and the spawner's orc area move with the stage a world is
    // built at (their scene places are those of the first stage).
    engine::SceneObject* gate = nullptr;

    static inline engine::Event<> onEndStage;
    // Raised when the current stage's last enemy dies, the tenth's included, before the saved
    // progress moves on.
    static inline engine::Event<> onStageCleared;
    std::vector<Stage*> currentStages;
    int32_t currentStageIndex = 0;

    static StageSpawner* instance;

    void Initialize() override;
    void Generate();
    void CheckEnemies();
    void EndStage();
    // The cycles of the three worlds done, as saved (0 when the save has no such item).
    static int32_t SavedCycle();

protected:
    void OnDestroyed() override;

private:
    void PlaceGate();

    struct GatePlace {
        engine::Vec2 orcsX, gate;
    };
    std::optional<GatePlace> firstStageGate_;
};

class Barrack;

// The boss-defeated window's own component.
class BossDefeatedWindow : public engine::Component {
public:
    void Appear();
};

// Builds the next world and empties the barracks.
class NextWorldButton : public Vorn::ButtonHandler {
public:
    engine::SceneObject* window = nullptr;
    StageSpawner* stageSpawner = nullptr;
    std::vector<Barrack*> barracks;

    void OnClick() override;
};

}  // namespace game
