#pragma once

#include <memory>

#include "app/WebRecords.h"
#include "engine/core/Engine.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/JournaledPrefs.h"
#include "engine/record/Recorder.h"
#include "game/scenes/GameScenes.h"

namespace app {

// The web game's record, kept as the desktop's is: the store's flushes and the clocks go
// through the journal, and the run is written to the browser's storage (WebRecords). The page
// reads it with vorn_page_record, and a test version's developer panel downloads it.
class WebRecording {
public:
    // Before the scenes load: the store the game will use and the run's settings (the
    // download is added to them).
    WebRecording(engine::PrefsStore& prefs, uint64_t seed, bool portal);
    ~WebRecording();
    WebRecording(const WebRecording&) = delete;
    WebRecording& operator=(const WebRecording&) = delete;

    // Starts recording the engine's run with these settings.
    void Start(engine::Engine& engine, game::RunSettings& settings);
    // Once a frame, and when the page pauses the game (it may not come back).
    void AfterFrame();
    void Paused();
    // The record up to now, ended where the game stands.
    std::string Text() const;
    void Download() const;

private:
    engine::JournaledPrefs prefs_;
    engine::FrameClock clock_;
    uint64_t seed_;
    bool portal_;
    engine::Engine* engine_ = nullptr;
    WebRecords records_;
    std::unique_ptr<engine::Recorder> recorder_;
};

}  // namespace app
