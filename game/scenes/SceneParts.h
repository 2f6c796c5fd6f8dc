#pragma once

// The pieces of the two scenes that each area builds for itself. Every function adds its
// objects under the given parents and, for the boot scene, appends the initialisables that
// Startup must start, in order.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/scenes/GameScenes.h"

namespace Vorn {
class Initializable;
class Leaderboards;
}  // namespace Vorn
namespace engine {
class Text;
}

namespace game {

struct BootParts {
    engine::SceneObject& vorn;    // the framework's root, kept across the scene switch
    engine::SceneObject& canvas;  // the boot scene's interface
    std::vector<Vorn::Initializable*>& initializables;
};

struct GameParts {
    engine::SceneObject& root;
    engine::SceneObject& canvas;  // the game scene's interface
    // The scene's labels with the text key each shows, for the language to fill in.
    std::vector<std::pair<engine::Text*, std::string>>* texts = nullptr;
};

// Languages, the sound cache and the boot status (boot scene); texts and sound (game scene).
void AddLanguageAndSound(engine::Engine& engine, BootParts parts, const RunSettings& settings);
void AddLanguageAndSound(engine::Engine& engine, GameParts parts, const RunSettings& settings);

// Ads, analytics, review, leaderboards, the portal bridge, release mode and developer tools.
void AddPlatformServices(engine::Engine& engine, BootParts parts, const RunSettings& settings);
void AddPlatformServices(engine::Engine& engine, GameParts parts, const RunSettings& settings);

// The leaderboards: the manager with the portal's service and the test one (boot scene), the
// window and its button on the base (game scene).
Vorn::Leaderboards& AddLeaderboards(engine::Engine& engine, BootParts parts,
                                    const RunSettings& settings);
void AddLeaderboardWindow(engine::SceneObject& base, GameParts parts);

// The clock of the time away (boot scene) and the window that pays for it (game scene).
class OfflineEarnings;
void AddOfflineClock(engine::Engine& engine, BootParts parts, const RunSettings& settings);
OfflineEarnings& AddOfflineEarnings(engine::Engine& engine, GameParts parts,
                                    const RunSettings& settings);

}  // namespace game
