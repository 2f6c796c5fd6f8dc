#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Counts what a run of the game did, for the end-of-run summary and the bot's reports.
class RunStats : public engine::Component {
public:
    static RunStats* instance;

    int32_t enemiesKilled = 0;
    int32_t worldsCleared = 0;
    int32_t orcsBought = 0;
    int32_t orcsSpawned = 0;
    int32_t upgradesBought = 0;
    size_t unitsPeak = 0;
    std::vector<double> stageSeconds;  // game seconds each cleared stage took, in order
    // The process's resident memory in MB at the end of each game hour (none where the
    // platform does not tell it), for soak runs.
    std::vector<double> rssMbPerGameHour;
    // Beside it: the live heap in MB (none where the allocator does not tell it) and the most
    // units that were alive at once during that hour. Memory follows the army's high water,
    // so these tell growth with the army from a leak.
    std::vector<double> heapMbPerGameHour;
    std::vector<size_t> unitsPeakPerGameHour;

    // One cleared stage, as the balance report reads it.
    struct StageRecord {
        int32_t cycle = 0, world = 0, stage = 0;
        double gameSeconds = 0;   // the run's game time when it was cleared
        double stageSeconds = 0;  // how long it took
        int32_t money = 0, orcsBought = 0, upgradesBought = 0;
    };
    std::vector<StageRecord> stages;

    // The summary's fields as JSON values, in a fixed order.
    std::vector<std::pair<std::string, std::string>> SummaryFields() const;

    // The stages cleared, one CSV line each under a header line.
    std::string StagesCsv() const;

    // The current stage is cleared: recorded before the saved progress moves on.
    void StageCleared();

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    double stageStart_ = 0;
    int64_t hoursSampled_ = 0;
    size_t hourPeak_ = 0;
};

}  // namespace game
