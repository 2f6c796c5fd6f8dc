#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The windows a run can be told to open by name, for pictures of them.
bool IsOpenableWindow(const std::string& name);
// Their names, for help and error texts: "upgrades, settings, ...".
std::string OpenableWindowList();

// Opens one window of the game scene when the game clock reaches `at`, as the player would
// (by its button), or as the end of a world does for the boss-defeated window. The bot, if it
// plays, stops then, so the window stays as it was opened.
class WindowOpener : public engine::Component {
public:
    std::string window;
    double at = 1;
    bool opened() const { return opened_; }

protected:
    void OnFrame() override;

private:
    bool opened_ = false;
};

}  // namespace game
