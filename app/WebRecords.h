#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/record/Recorder.h"

namespace app {

// The browser's records of the last runs, in its local storage: each run's under
// "portal-horde-record:<n>", their numbers under "portal-horde-records". The current run's text
// grows in memory and is stored every few seconds and when the page pauses, ended by a line
// that says how far it got, so what is stored always replays to there. At most
// RecordFolder::kKeep runs and kMaxChars of them together stay (the storage also holds the
// player's save), the oldest dropped first; a run longer than that stops at its last whole
// line.
class WebRecords : public engine::RecordSink {
public:
    static constexpr size_t kMaxChars = 1u << 20;
    static constexpr double kStoreSeconds = 5;

    // Takes the next run's number and drops the oldest runs beyond the bounds.
    WebRecords();
    bool Write(std::string_view text) override;

    // The record up to now, with its end line: the frames run and the state's hashes.
    std::string Text(const engine::Engine& engine) const;
    // Stores it, when it grew since the last time.
    void Store(const engine::Engine& engine);
    // Stores it every kStoreSeconds of real time.
    void StoreNowAndThen(const engine::Engine& engine, double steadySeconds);
    const std::string& Key() const { return key_; }
    uint64_t Number() const { return number_; }

private:
    std::string key_;
    uint64_t number_ = 1;
    std::string text_;
    bool full_ = false;
    size_t stored_ = SIZE_MAX;
    double lastStore_ = 0;
};

}  // namespace app
