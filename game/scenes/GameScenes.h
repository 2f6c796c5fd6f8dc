#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "vorn/localization/Language.h"

namespace game {

inline constexpr const char* kGameTitle = "Portal Horde";

// What a run of the game is started with, beyond the scenes themselves.
class GameData;

struct RunSettings {
    bool testVersion = false;
    GameData* data = nullptr;  // the game's data assets, built before the scenes
    bool autoplay = false;     // the bot plays
    // The language asked for on the command line; none: the player's choice or the system's.
    std::optional<Vorn::Language> language;
    // Seconds added to the time away measured at the boot (a developer's option).
    double extraAwaySeconds = 0;
    // Release mode whatever is stored (the web build).
    bool alwaysRelease = false;
    // A window to open by name after some seconds of game time (for pictures of the game).
    struct OpenWindow {
        std::string name;
        double at = 1;
    };
    std::optional<OpenWindow> openWindow;
    // A record is played back: its inputs, the bot's presses among them, come from there.
    bool replaying = false;
    // Hands the player this run's record (the web build); a test version's developer panel
    // has a button for it where set.
    std::function<void()> downloadRecord;
};

inline constexpr int kBootSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;

// Registers the boot scene (build index 0) and the game scene (build index 1).
void RegisterScenes(engine::Engine& engine, const RunSettings& settings);

void BuildBootScene(engine::Engine& engine, const RunSettings& settings);
void BuildGameScene(engine::Engine& engine, const RunSettings& settings);

}  // namespace game
