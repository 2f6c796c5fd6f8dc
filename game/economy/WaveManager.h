#pragma once

#include <vector>

#include "game/economy/Context.h"

namespace game {

class Barrack;

// Drives the barracks: one orc per barrack every half second until each has sent its count,
// and, once the portal is open, a wave every interval that sends the rest.
class WaveManager : public Context {
public:
    std::vector<Barrack*> barracks;
    float waveTimer = 0;
    float maxWaveTimer = 20;
    bool isTutorial = true;
    bool canSpawn = true;

    void Initialize() override;
    bool CanOpen() const;
    void SetTutorial(bool tt) { isTutorial = tt; }
    void SetCanSpawn(bool l) { canSpawn = l; }

    void OnSpawnRateUpgrade(float value) { maxWaveTimer -= value; }

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine WaveRoutine();
    void SpawnWave();
    void Spawn();
};

}  // namespace game
