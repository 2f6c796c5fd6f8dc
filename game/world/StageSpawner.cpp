/*
 * Builds a world's battle field from the saves and moves the game through it. Generate turns the
 * saved world, stage and cycle into stages with enemies; an enemy's death leads to CheckEnemies,
 * which steps to the next stage or, after the last, to EndStage and its window. The window's
 * button calls NextWorld, which saves the next world and generates again. The saves are the shared
 * state: SaveNextWorld must write them before Generate reads them. EndedWorldResume does that save
 * step for a game left at an ended world.
 */
#include "game/world/StageSpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitKinds.h"
#include "game/battle/UnitSpawner.h"
#include "game/economy/Barrack.h"
#include "game/economy/MoneyController.h"
#include "game/economy/WaveManager.h"
#include "game/keys/Key_GameSave.h"
#include "game/settings/GameSounds.h"
#include "game/ui/LocalText.h"
#include "game/world/BattleField.h"
#include "game/world/PortalController.h"
#include "game/world/Stage.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"
#include "vorn/sound/Sound.h"

namespace game {

using Vorn::Key_Save;
using Vorn::Saves;

StageSpawner* StageSpawner::instance = nullptr;

namespace {

// Gives null for an index outside the list, so a world without its own picture keeps the one
// already shown.
template <typename T>
const T* At(const std::vector<T>& list, int32_t i) {
    return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}

}  // namespace

void StageSpawner::Initialize() {
    instance = this;
    // A save left at an ended world is moved on before the scene reads it (EndedWorldResume);
    // without that context in the scene, the world moves on here.
    if (SavedWorldCleared()) {
        // NextWorld ends in Generate, so either branch builds the field once.
        NextWorld(waveManager ? waveManager->barracks : std::vector<Barrack*>{});
    } else {
        Generate();
    }
    EnemyUnit::onEnemyDeath.Add(this, &StageSpawner::CheckEnemies);
}

void StageSpawner::OnDestroyed() {
    EnemyUnit::onEnemyDeath.Remove(this, &StageSpawner::CheckEnemies);
    // A spawner that has since taken over as the instance is left in place.
    if (instance == this) instance = nullptr;
}

void StageSpawner::Generate() {
    currentStageIndex = Saves::Int[Key_Save::currentStageIndex].Value();
    int32_t world = Saves::Int[Key_Save::stage].Value();
    // A saved index outside the worlds or stages (a hand-edited save) starts that world over
    // rather than reading past the level data.
    if (world < 0 || world >= kWorlds) {
        engine::Log::Error("StageSpawner: saved world " + std::to_string(world) +
                           " is outside 0.." + std::to_string(kWorlds - 1) + "; playing world 0.");
        world = 0;
        Saves::Int[Key_Save::stage].Value(0);
    }
    // Needs levels to be set and at least one stage in the world, since stage 0 is what a bad
    // index falls back to.
    const auto& worldLevels = levels->GetLevels(world);
    if (currentStageIndex < 0 || size_t(currentStageIndex) >= worldLevels.size()) {
        engine::Log::Error("StageSpawner: saved stage " + std::to_string(currentStageIndex) +
                           " is outside the world; playing stage 0.");
        currentStageIndex = 0;
        Saves::Int[Key_Save::currentStageIndex].Value(0);
    }
    PlaceGate();
    const int32_t cycle = SavedCycle();
    if (spawner) spawner->bossHpShare = economy ? economy->bossHpShare : 1;
    if (portalImage)
        if (auto* s = At(portals, world)) portalImage->sprite(*s);
    if (fenceImage)
        if (auto* s = At(fences, world)) fenceImage->sprite(*s);

    // The first call creates the stage objects. A later world with as many stages keeps them where
    // they stand and changes their picture and enemies.
    const bool reuse = currentStages.size() == worldLevels.size();
    for (size_t i = 0; i < worldLevels.size(); ++i) {
        Stage* stage = nullptr;
        if (reuse) {
            stage = currentStages[i];
        } else {
            auto& object = GetEngine().Instantiate(stageTemplate, {xOffset, kStageHeight}, parent);
            stage = object.GetComponent<Stage>();
            stage->GenerateGrid();
            currentStages.push_back(stage);
        }
        if (auto* s = At(stagesSprites, world)) stage->ChangeSprite(*s);
        std::vector<engine::Handle<Unit>> enemies;
        // Stages before the current one count as cleared and get an empty list, which also
        // replaces the handles of the world before.
        if (int32_t(i) >= currentStageIndex) {
            // Set anew before each stage's spawns, because the factors depend on the stage as well
            // as on the cycle and world.
            spawner->enemyScale =
                economy ? economy->ForStage(cycle, world, int32_t(i)) : CycleFactors{};
            for (const auto& entry : worldLevels[i].unitsToSpawn) {
                // The entry's y is the row and its x the column, hence the swapped order.
                const engine::Vec2 p = stage->GetSpawnPosition(entry.position.y, entry.position.x);
                if (Unit* unit = spawner->SpawnEnemy(p, entry.key)) {
                    unit->PlayIdleAnimation();
                    if (dynamic_cast<BossUnit*>(unit)) KeepOnStage(*unit, *stage);
                    enemies.emplace_back(unit);
                }
            }
        }
        stage->SetEnemies(std::move(enemies));
        xOffset += kStageSpacing;
    }
    // Enemies of all remaining stages exist by now, but only the current stage's are woken;
    // CheckEnemies wakes the others as their stage comes up.
    currentStages[size_t(currentStageIndex)]->SetCurrentStage();
}

// A boss fights on its own stage's ground: its swings push the horde, and a horde that gives
// way led it past the field's end into the forest.
void StageSpawner::KeepOnStage(Unit& unit, const Stage& stage) {
    auto* body = unit.Object().GetComponent<engine::Body2D>();
    if (!body) return;
    // The limits end 0.3 inside each edge of the stage's share of the field. They are taken from
    // the stage's position, so the stage must be placed before this call.
    const float x = stage.Object().Position().x, half = kStageSpacing / 2 - 0.3f;
    body->KeepWithin({x - half, BattleField::kUnitsBottom}, {x + half, BattleField::kUnitsTop});
}

// A world resumed at a later stage lets its orcs in at that stage's left end: the stages
// before it are cleared, and an army marching through them would keep a returning player
// from the fight for half a minute.
void StageSpawner::PlaceGate() {
    // The scene's own positions are kept once, on the first call, and later shifts start from
    // them. Shifting the present positions would add up: after a resume at stage 3, the next
    // world's stage 0 has a shift of 0 and must bring the gate back to its first place.
    if (!firstStageGate_)
        firstStageGate_ = GatePlace{spawner ? spawner->X : engine::Vec2{},
                                    gate ? gate->Position() : engine::Vec2{}};
    const float shift = kStageSpacing * float(currentStageIndex);
    // X holds two world x values, so both components move by the shift; the gate moves in x alone.
    if (spawner) spawner->X = firstStageGate_->orcsX + engine::Vec2{shift, shift};
    if (gate) gate->Position(firstStageGate_->gate + engine::Vec2{shift, 0});
}

bool StageSpawner::SavedWorldCleared() {
    return Saves::Int.Contains(Key_GameSave::worldCleared) &&
           Saves::Int[Key_GameSave::worldCleared].Value() != 0;
}

int32_t StageSpawner::WorldReward(const EconomySO* economy) {
    return economy ? economy->WorldReward(SavedCycle()) : 0;
}

// A negative cycle is also mended in the save, so the error is logged once and later reads get 0.
int32_t StageSpawner::SavedCycle() {
    if (!Saves::Int.Contains(Key_GameSave::cycle)) return 0;
    const int32_t cycle = Saves::Int[Key_GameSave::cycle].Value();
    if (cycle >= 0) return cycle;
    engine::Log::Error("StageSpawner: saved cycle " + std::to_string(cycle) +
                       " is below 0; playing cycle 0.");
    Saves::Int[Key_GameSave::cycle].Value(0);
    return 0;
}

void StageSpawner::CheckEnemies() {
    if (currentStages.empty()) return;
    // An enemy whose object is already gone gives a null handle and counts as dead. One living
    // enemy is enough to keep the stage going.
    for (const auto& handle : currentStages[size_t(currentStageIndex)]->GetEnemies())
        if (Unit* u = handle.Get(); u && u->IsAlive) return;
    // Invoked before the index moves on, so a listener reading currentStageIndex sees the stage
    // just cleared. The last stage of a world reports here too, ahead of EndStage.
    onStageCleared.Invoke();
    if (currentStageIndex == int32_t(currentStages.size()) - 1) {
        EndStage();
        return;
    }
    ++currentStageIndex;
    Saves::Int[Key_Save::currentStageIndex].Value(currentStageIndex);
    currentStages[size_t(currentStageIndex)]->SetCurrentStage();
}

void StageSpawner::EndStage() {
    // Once: the field is empty and the window shows until the player moves on.
    if (SavedWorldCleared()) return;
    Vorn::Sound::PlaySFX(GameSounds::world_end);
    if (waveManager) waveManager->canSpawn = false;
    if (auto* registry = BattleManager::Instance()) registry->DestroyAll();
    onEndStage.Invoke();
    // From here a game that is quit resumes in the next world, since EndedWorldResume and
    // Initialize both look at this flag.
    if (Saves::Int.Contains(Key_GameSave::worldCleared))
        Saves::Int[Key_GameSave::worldCleared].Value(1);
    if (portalController) {
        portalController->canClick = true;
        if (portalController->waveManager) portalController->waveManager->isTutorial = true;
        portalController->ClosePortal();
    }
    if (bossDefeatedWindow) {
        bossDefeatedWindow->SetActive(true);
        // The reward is only shown here; NextWorld pays it. The cycle has not gone up yet, so the
        // window names the cycle just played.
        if (auto* window = bossDefeatedWindow->GetComponent<BossDefeatedWindow>())
            window->Show({Saves::Int[Key_Save::stage].Value(), SavedCycle(), WorldReward(economy)});
    }
}

// Works on the saves alone, without touching the scene, so EndedWorldResume can use it too. Keys
// the store doesn't hold are passed over.
void StageSpawner::SaveNextWorld(int32_t reward, const std::vector<std::string>& barrackKeys) {
    if (Saves::Int.Contains(Key_GameSave::worldCleared))
        Saves::Int[Key_GameSave::worldCleared].Value(0);
    auto& money = Saves::Int[Key_Save::money];
    // Added in 64 bits and capped at INT32_MAX, so a large sum of money cannot wrap to a negative
    // one. A negative reward counts as 0.
    money.Value(
        int32_t(std::min<int64_t>(int64_t(money.Value()) + std::max(reward, 0), INT32_MAX)));
    Saves::Int[Key_Save::currentStageIndex].Value(0);
    int32_t next = Saves::Int[Key_Save::stage].Value() + 1;
    // After world 2, next is 3 and wraps to 0, and that wrap is what raises the cycle below. At
    // INT32_MAX the cycle stays as it is instead of overflowing.
    if (next != 0 && next % kWorlds == 0) next = 0;
    Saves::Int[Key_Save::stage].Value(next);
    if (next == 0 && Saves::Int.Contains(Key_GameSave::cycle) && SavedCycle() < INT32_MAX)
        Saves::Int[Key_GameSave::cycle].Value(SavedCycle() + 1);
    // A barrack's count is its parameter's saved level: the next orc costs the first price.
    for (const std::string& key : barrackKeys)
        if (Saves::Int.Contains(key)) Saves::Int[key].Value(0);
}

void StageSpawner::NextWorld(const std::vector<Barrack*>& barracks) {
    std::vector<std::string> keys;
    for (const Barrack* barrack : barracks)
        if (barrack) keys.push_back(barrack->key);
    // WorldReward depends on the saved cycle. As an argument it is worked out before SaveNextWorld
    // can raise that cycle, so the player is paid for the cycle just played, as the window showed.
    SaveNextWorld(WorldReward(economy), keys);
    // What the scene shows follows the save: the reward counts up on the money, the barracks
    // hold no orcs at their first price.
    if (MoneyController::instance) MoneyController::instance->Refresh();
    for (Barrack* barrack : barracks) {
        if (!barrack) continue;
        barrack->spawned = 0;
        barrack->ResetSpawn();
        barrack->UpdateText();
    }
    // Comes after the save step, because Generate takes the world and stage from the saves. The
    // saved stage is 0 now, so PlaceGate also puts the gate back at the first stage.
    Generate();
}

// Must run before the scene's objects read the saves. SaveNextWorld clears the ended flag, so
// StageSpawner::Initialize then finds an ordinary save and goes straight to Generate, and the
// reward is not paid twice.
void EndedWorldResume::Initialize() {
    if (!StageSpawner::SavedWorldCleared()) return;
    std::vector<std::string> keys;
    for (const Barrack* barrack : barracks)
        if (barrack) keys.push_back(barrack->key);
    engine::Log::Info("StageSpawner: the game was left at an ended world; playing the next.");
    StageSpawner::SaveNextWorld(StageSpawner::WorldReward(economy), keys);
}

void BossDefeatedWindow::Appear() {
    Object().SetActive(true);
}

void BossDefeatedWindow::OnCreated() {
    // Refresh fills the labels from the kept shown_, so a change of language redraws the window
    // without a new Show.
    Vorn::Localization::onChangeLanguage.Add(this, &BossDefeatedWindow::Refresh);
}

void BossDefeatedWindow::OnDestroyed() {
    Vorn::Localization::onChangeLanguage.Remove(this, &BossDefeatedWindow::Refresh);
}

void BossDefeatedWindow::Show(const Shown& shown) {
    shown_ = shown;
    Refresh();
}

void BossDefeatedWindow::Refresh() {
    const bool cycle = shown_.CycleEnds();
    auto fill = [this](engine::Text* label, const char* key, const char* fallback) {
        if (!label) return;
        // The cycle counts from 0: after cycle 0 the title says cycle 1 and the button offers
        // cycle 2.
        label->text(FillIn(LocalText(key, fallback), {{"world", std::to_string(shown_.world + 1)},
                                                      {"cycle", std::to_string(shown_.cycle + 1)},
                                                      {"next", std::to_string(shown_.cycle + 2)}}));
    };
    fill(title, cycle ? "cycle_complete_title" : "boss_defeated_title",
         cycle ? "Cycle {cycle} complete!" : "Boss defeated!");
    fill(rewardCaption, cycle ? "cycle_complete_reward" : "boss_defeated_reward",
         cycle ? "Reward for cycle {cycle}" : "Reward for world {world}");
    if (rewardText) rewardText->text("+" + MoneyController::FormatMoney(shown_.reward));
    fill(body, cycle ? "cycle_complete_text" : "boss_defeated_text",
         cycle ? "Cycle {next} begins: the enemies grow stronger. The horde goes home; "
                 "upgrades and gold stay."
               : "The horde goes home: the next world starts with empty barracks. Upgrades "
                 "and gold stay.");
    fill(buttonLabel, cycle ? "next_cycle" : "next_world",
         cycle ? "Start cycle {next}" : "Next world");
}

void NextWorldButton::OnClick() {
    if (window) window->SetActive(false);
    // Pays the reward, saves and rebuilds the field in this one call.
    if (stageSpawner) stageSpawner->NextWorld(barracks);
}

}  // namespace game
