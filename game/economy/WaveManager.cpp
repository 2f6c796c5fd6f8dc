/*
 * Sends orcs out of the barracks on two clocks. Initialize applies the bought wave-rate levels,
 * prepares the barracks and starts a routine that calls Spawn every half second. OnFrame runs the
 * wave timer, which stands still during the tutorial. Both paths ask ArmyFull before sending orcs.
 */
#include "game/economy/WaveManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/BattleManager.h"
#include "game/economy/Barrack.h"
#include "game/economy/MoneyController.h"
#include "game/keys/Key_Upgrade.h"
#include "game/upgrades/GlobalParametersContext.h"

namespace game {

void WaveManager::Initialize() {
    // The wave-rate levels bought in earlier sessions still count: each took its value off the
    // interval when it was bought.
    if (GlobalParametersContext::instance)
        if (const Parameter* rate =
                GlobalParametersContext::instance->GetParameter(Key_Upgrade::spawnRate))
            for (int32_t level = 1; level <= rate->level; ++level)
                maxWaveTimer -= (*rate->values)[size_t(level)];
    GlobalParametersContext::SubscribeOnUpgrade(Key_Upgrade::spawnRate, this,
                                                &WaveManager::OnSpawnRateUpgrade);
    for (Barrack* b : barracks)
        if (b) b->Initialize();
    // Started last, so the barracks are initialized before the first Spawn.
    StartRoutine(WaveRoutine());
}

void WaveManager::OnDestroyed() {
    GlobalParametersContext::UnsubscribeOnUpgrade(Key_Upgrade::spawnRate, this,
                                                  &WaveManager::OnSpawnRateUpgrade);
}

bool WaveManager::CanOpen() const {
    for (const Barrack* b : barracks)
        if (b && b->amountToSpawn > 0) return true;
    return false;
}

bool WaveManager::ArmyFull() const {
    // With no limit or no battle manager the pointer stays null and the field never counts as
    // full. The size is compared once per pass, not per orc, so one pass can go over the limit.
    const BattleManager* battle = maxArmy > 0 ? BattleManager::Instance() : nullptr;
    return battle && battle->GetAllies().size() >= size_t(maxArmy);
}

bool WaveManager::GiveOrcsIfStuck() {
    if (!MoneyController::instance) return false;
    const Barrack* cheapest = nullptr;
    // One barrack with orcs left ends the search. Otherwise it finds the lowest cost among those
    // with maxAmount above 0; with none, nothing is given.
    for (const Barrack* b : barracks) {
        if (!b) continue;
        if (b->amountToSpawn > 0) return false;
        if (b->maxAmount > 0 && (!cheapest || b->cost < cheapest->cost)) cheapest = b;
    }
    if (!cheapest || MoneyController::instance->CanBuy(cheapest->cost)) return false;
    if (const BattleManager* battle = BattleManager::Instance();
        battle && !battle->GetAllies().empty())
        return false;
    for (Barrack* b : barracks)
        if (b) b->GiveUnit();
    engine::Log::Info("WaveManager: no orcs and " +
                      std::to_string(MoneyController::instance->Balance()) +
                      " money, less than any orc costs; one orc of each kind for free.");
    return true;
}

engine::Routine WaveManager::WaveRoutine() {
    // The flag is read again after each wait. Once it is seen false the routine ends, and setting
    // it back does not resume it.
    while (canSpawn) {
        Spawn();
        co_await engine::WaitSeconds(0.5);
    }
}

void WaveManager::Spawn() {
    if (ArmyFull()) return;
    for (Barrack* b : barracks)
        if (b) b->Spawn();
}

void WaveManager::SpawnWave() {
    // A full field skips the wave: its orcs are not sent, and the next wave counts anew.
    const bool full = ArmyFull();
    for (Barrack* b : barracks)
        if (b) full ? b->ResetSpawned() : b->SpawnAllOther();
}

void WaveManager::OnFrame() {
    // Runs before the tutorial check, so a player can be helped out during the tutorial too.
    GiveOrcsIfStuck();
    if (isTutorial) return;
    waveTimer += engine::Time::deltaTime();
    if (waveTimer > maxWaveTimer) {
        SpawnWave();
        // Also reset after a skipped wave, so a full field waits a whole interval before the next
        // try.
        waveTimer = 0;
    }
}

}  // namespace game
