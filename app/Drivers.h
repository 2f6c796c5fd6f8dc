#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace app {

// What a driver has to tell besides the frames it ran.
struct DriverReport {
    bool screenshotFailed = false;  // --screenshot was asked for and no file was written
    // Quits the game at once (quit notice, final commit) and gives the exit status; used when
    // the display is lost and the process cannot go on.
    std::function<int()> quitNow;
};

// Runs frames of 1/60 s as fast as the CPU allows until a limit or a quit; the frames run.
uint64_t RunHeadless(engine::Engine& engine, const Options& options, DriverReport& report);

// Shows a message to the player in a box of its own where a window can be shown, until it is
// closed; false elsewhere.
bool ShowMessageBox(const std::string& text);

// Opens the game's window and runs the game in it until a limit or the window closes; the
// frames run, or nothing when no window can be opened here (no display).
std::optional<uint64_t> RunWindowed(engine::Engine& engine, const Options& options,
                                    DriverReport& report);

}  // namespace app
