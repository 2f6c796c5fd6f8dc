#include "game/economy/WaveManager.h"

#include "engine/core/Engine.h"
#include "game/economy/Barrack.h"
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

engine::Routine WaveManager::WaveRoutine() {
    while (canSpawn) {
        Spawn();
        co_await engine::WaitSeconds(0.5);
    }
}

void WaveManager::Spawn() {
    for (Barrack* b : barracks)
        if (b) b->Spawn();
}

void WaveManager::SpawnWave() {
    for (Barrack* b : barracks)
        if (b) b->SpawnAllOther();
}

void WaveManager::OnFrame() {
    if (isTutorial) return;
    waveTimer += engine::Time::deltaTime();
    if (waveTimer > maxWaveTimer) {
        SpawnWave();
        waveTimer = 0;
    }
}

}  // namespace game
