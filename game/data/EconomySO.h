#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorn/tables/LoadableFromTable.h"

namespace game {

// How much a cycle of the three worlds scales the enemies: one factor each for their hit
// points, their attack and the money they pay.
struct CycleFactors {
    float hp = 1, dmg = 1, loot = 1;
};

// The economy's numbers, from the "Economy" table: one row per key, its value (or its values
// by cycle) in the cells after the key.
class EconomySO : public Vorn::LoadableFromTable {
public:
    static constexpr const char* table = "Economy";

    // Share of the recent income per second that a second away earns.
    float offlineIncomeShare = 0;
    // Seconds away beyond which nothing more is earned.
    float offlineCapSeconds = 0;
    // Absences shorter than this earn nothing.
    float offlineMinSeconds = 60;
    // Game seconds the recent income is averaged over.
    float incomeWindowSeconds = 300;
    // Factors by completed cycles: entry c applies after c cycles; the last one holds after.
    std::vector<CycleFactors> cycles;
    // From the second cycle on, the cycle's factors times these, by world index: the upgrades
    // kept make a world early in a cycle easier than its own numbers say.
    std::vector<CycleFactors> worlds;
    // A boss takes this share of the hit points a factor adds: one boss stands against the
    // whole horde, so its fight grows faster with its hit points than a crowd's does.
    float bossHpShare = 1;
    // From the second cycle on, how hard each stage of a world leans on the cycle's hit points
    // and attack: the factor is raised to the stage's weight (1: the world's factors, 2: their
    // square, 0.5: their square root). With the upgrades kept a stage of a few goblins falls in
    // seconds and a boss still takes minutes; one factor for both cannot hold either in the
    // first cycle's range. By world, then stage; a world or stage past the list weighs 1.
    std::vector<std::vector<float>> stageWeights;
    // The money a cleared world pays, by completed cycles (the last one holds after): a cycle's
    // upgrades cost many times the first's, and a reward that stays put comes to nothing.
    std::vector<int32_t> worldRewards;

    void LoadData(const Vorn::TableMap& allTables) override;
    CycleFactors ForCycle(int32_t cycle) const;
    // The factors of a world in a cycle.
    CycleFactors ForWorld(int32_t cycle, int32_t world) const;
    // The factors of one stage of a world in a cycle: the world's, weighted by the stage.
    CycleFactors ForStage(int32_t cycle, int32_t world, int32_t stage) const;
    // What a world cleared in that cycle pays; 0 without the table's numbers.
    int32_t WorldReward(int32_t cycle) const;
};

}  // namespace game
