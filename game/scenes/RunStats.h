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

    // The summary's fields as JSON values, in a fixed order.
    std::vector<std::pair<std::string, std::string>> SummaryFields() const;

    void StageCleared();

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    double stageStart_ = 0;
};

}  // namespace game
