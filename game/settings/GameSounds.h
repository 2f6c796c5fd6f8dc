#pragma once

#include <string>
#include <vector>

namespace game {

// The game's sound keys, as Vorn::Sound takes them, and the files of assets/sounds.
struct GameSounds {
    static constexpr const char* music = "music";
    static constexpr const char* buy = "buy";
    static constexpr const char* hit = "hit";
    static constexpr const char* death = "death";
    static constexpr const char* portal_open = "portal_open";
    static constexpr const char* world_end = "world_end";
    static constexpr const char* click = "click";

    // The clip cache's list, kept in step with the folder (a test compares them).
    static std::vector<std::string> Files() {
        return {"buy.mp3",   "click.mp3",       "death.mp3",    "hit.mp3",
                "music.mp3", "portal_open.mp3", "world_end.mp3"};
    }
};

}  // namespace game
