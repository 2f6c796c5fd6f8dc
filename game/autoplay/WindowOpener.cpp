/*
 * Maps window names to actions that open them and runs the chosen one once, when the game clock
 * reaches the set time. The name check, the name list and the frame step all read the same table,
 * so an entry added there is accepted, listed and openable at once. Each action returns false when
 * the scene lacks what it needs, and the frame step turns that into an error line.
 */
#include "game/autoplay/WindowOpener.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/economy/BuyFeedback.h"
#include "game/world/StageSpawner.h"

namespace game {
namespace {

// Calls the button itself rather than clicking at its place on the screen, as the bot does; true
// means only that the button was found.
bool PressButton(engine::Engine& engine, const char* name) {
    engine::SceneObject* o = engine.Find(name);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) return false;
    button->Press();
    return true;
}

using Open = std::function<bool(engine::Engine&)>;

const std::vector<std::pair<std::string, Open>>& Windows() {
    static const std::vector<std::pair<std::string, Open>> windows = {
        {"upgrades", [](engine::Engine& e) { return PressButton(e, "UpgradesButton"); }},
        {"settings", [](engine::Engine& e) { return PressButton(e, "SettingsButton"); }},
        {"leaderboard", [](engine::Engine& e) { return PressButton(e, "LeaderboardButton"); }},
        {"boss",
         [](engine::Engine&) {
             if (!StageSpawner::instance) return false;
             StageSpawner::instance->EndStage();  // the world ends as if its boss had fallen
             return true;
         }},
        // Not a window: a tap on the first orc the balance cannot pay, and what it says.
        {"nogold",
         [](engine::Engine& e) {
             for (const char* key : {"orc_warrior", "orc_archer", "orc_brute"}) {
                 engine::SceneObject* o = e.Find(std::string("BuyOrc_") + key);
                 auto* look = o ? o->GetComponent<BuyFeedback>() : nullptr;
                 // The first match in list order wins; if no orc shows as unaffordable, the action
                 // fails.
                 if (look && look->shown() == BuyFeedback::State::Unaffordable)
                     return PressButton(e, (std::string("BuyOrc_") + key).c_str());
             }
             return false;
         }},
    };
    return windows;
}

}  // namespace

bool IsOpenableWindow(const std::string& name) {
    for (const auto& [n, open] : Windows())
        if (n == name) return true;
    return false;
}

std::string OpenableWindowList() {
    std::string list;
    // The separator goes before every name but the first.
    for (const auto& [n, open] : Windows()) list += (list.empty() ? "" : ", ") + n;
    return list;
}

void WindowOpener::OnFrame() {
    if (opened_ || GetEngine().Time().time < at) return;
    // Set before the attempt, so a failed opening is logged once and not retried each frame.
    opened_ = true;
    if (auto* o = GetEngine().Find("AutoplayBot"))
        if (auto* bot = o->GetComponent<AutoplayBot>()) bot->Enabled(false);
    for (const auto& [n, open] : Windows())
        if (n == window && !open(GetEngine()))
            engine::Log::Error("The window '" + window + "' cannot be opened in this scene.");
}

}  // namespace game
