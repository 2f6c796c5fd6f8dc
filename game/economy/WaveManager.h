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
    // The most battle orcs the field holds before the barracks hold their orcs back (0: no
    // limit). Once the upgrades outgrow the enemies few orcs die, and every wave would add
    // to the army for as long as the game runs, until frames crawl and memory runs out.
    int32_t maxArmy = 0;

    void Initialize() override;
    bool CanOpen() const;
    bool ArmyFull() const;
    // A player with no orc in any barrack, none on the field and less money than the cheapest
    // orc could never earn a coin again: every barrack then gets one orc for free (one orc
    // alone cannot win a coin against the enemies of a later cycle). Returns whether it did.
    bool GiveOrcsIfStuck();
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
