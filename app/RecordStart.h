#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/record/RecordFormat.h"
#include "game/scenes/GameScenes.h"

namespace app {

// What a run starts from, as its record's header keeps it: whatever a replay must set before
// the first frame to play the same game.
struct RecordStart {
    std::string build;  // the build's version, and what it runs on ("native", "web")
    std::string platform;
    uint64_t seed = 0;
    engine::DateTime clock;  // the clock (UTC), to the second
    int utcOffset = 0;       // seconds the local time was ahead of UTC then
    int screenWidth = 720, screenHeight = 1280;
    std::string systemLanguage;  // the system's language code ("" for none)
    // The run's settings: the game's own, less its data.
    game::RunSettings settings;
    bool portal = false;  // a portal page was connected
    uint64_t hashEvery = 120;
    std::string prefs;  // the preferences store (the save among them) in its text form

    // The magic line and the header lines.
    std::string HeaderText() const;
    // Throws FormatError naming the line when one is missing or does not read, or when the
    // stored preferences do not load (their text cut or edited).
    static RecordStart Read(const engine::record::Record& record);
};

}  // namespace app
