#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// The player's score on the leaderboard: the stages cleared over all cycles (ten a world,
// three worlds a cycle), read from the saves. It is written through the leaderboard service
// when it grows, and once when the game starts, so a board that is behind (another device, a
// write the portal refused) catches up.
class ProgressScore : public engine::Component {
public:
    // Seconds of real time between looks at the saves.
    static constexpr double kLookSeconds = 0.5;

    static int32_t Current();

protected:
    void OnFrame() override;

private:
    int32_t written_ = -1;
    double sinceLook_ = kLookSeconds;
};

}  // namespace game
