#pragma once

namespace game {

// The game's own saved values, kept after the framework's keys in this order.
struct Key_GameSave {
    static constexpr const char* cycle = "cycle";                    // cycles of the worlds done
    static constexpr const char* incomeRate = "incomeRate";          // recent money per second
    static constexpr const char* offlinePending = "offlinePending";  // earned away, not yet paid
    static constexpr const char* seenTime = "seenTime";  // the latest clock time the game saw
};

}  // namespace game
