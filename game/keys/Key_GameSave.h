#pragma once

namespace game {

// The game's own saved values, kept after the framework's keys in this order.
struct Key_GameSave {
    static constexpr const char* cycle = "cycle";                    // cycles of the worlds done
    static constexpr const char* incomeRate = "incomeRate";          // recent money per second
    static constexpr const char* offlinePending = "offlinePending";  // earned away, not yet paid
    static constexpr const char* seenTime = "seenTime";  // the latest clock time the game saw
    // 1 from a world's end until the player leaves its window for the next world.
    static constexpr const char* worldCleared = "worldCleared";
};

}  // namespace game
