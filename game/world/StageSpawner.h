#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
class Text;
}  // namespace engine

namespace game {

class Barrack;
class BossDefeatedWindow;
class PortalController;
class Stage;
class Unit;
class UnitSpawner;
class WaveManager;

// Builds the ten stages of the current world, wakes one stage at a time, moves on when the
// current stage is cleared and ends the world after the tenth. The ended world stays the
// world played, on screen and in the save, until the player leaves its window: then the
// reward is paid, the world (and after the third, the cycle) moves on, and the barracks start
// empty.
class StageSpawner : public Context {
public:
    static constexpr int32_t kWorlds = 3;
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
    // Leaves an ended world for the next one's first stage, as its window's button does.
    void NextWorld(const std::vector<Barrack*>& barracks);
    // The cycles of the three worlds done, as saved (0 when the save has no such item).
    static int32_t SavedCycle();
    // Whether the saved world has ended and its window waits for the player.
    static bool SavedWorldCleared();
    // What the saved world pays when the player moves on from it.
    static int32_t WorldReward(const EconomySO* economy);
    // The saved progress of an ended world moves on to the next world's start: the reward
    // added to the saved money, the world and cycle advanced, the counts of the barracks of
    // these keys (the levels of their parameters) back to 0. Nothing else is touched, so the
    // scene's start can do it before anything reads the save.
    static void SaveNextWorld(int32_t reward, const std::vector<std::string>& barrackKeys);

protected:
    void OnDestroyed() override;

private:
    void PlaceGate();
    static void KeepOnStage(Unit& unit, const Stage& stage);

    struct GatePlace {
        engine::Vec2 orcsX, gate;
    };
    std::optional<GatePlace> firstStageGate_;
};

// Moves a save left at an ended world (the game quit while its window showed) on to the next
// world before any other context reads the save, so the game starts as "Next world" would
// have left it. First in the scene's list of contexts.
class EndedWorldResume : public Context {
public:
    const EconomySO* economy = nullptr;
    std::vector<Barrack*> barracks;

    void Initialize() override;
};

// The boss-defeated window: what the ended world paid and what the player keeps, and at the
// end of the third world the end of the cycle.
class BossDefeatedWindow : public engine::Component {
public:
    struct Shown {
        int32_t world = 0;  // index of the world ended
        int32_t cycle = 0;  // cycles done before it ended
        int32_t reward = 0;
        bool CycleEnds() const { return world == StageSpawner::kWorlds - 1; }
    };
    engine::Text* title = nullptr;
    engine::Text* rewardCaption = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Text* body = nullptr;
    engine::Text* buttonLabel = nullptr;

    void Appear();
    void Show(const Shown& shown);
    const Shown& shown() const { return shown_; }
    // Fills the texts in the current language.
    void Refresh();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Shown shown_;
};

// Leaves the ended world for the next one.
class NextWorldButton : public Vorn::ButtonHandler {
public:
    engine::SceneObject* window = nullptr;
    StageSpawner* stageSpawner = nullptr;
    std::vector<Barrack*> barracks;

    void OnClick() override;
};

}  // namespace game
