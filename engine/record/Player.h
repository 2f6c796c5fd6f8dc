#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/record/Journal.h"
#include "engine/record/RecordFormat.h"

namespace engine {

// Plays a record's inputs back into the game through the journal's seams, each at the start of
// its frame, and compares the state after a frame with the record's check of that frame.
// While it plays the game takes no input from outside; once its frames are played it hands
// over, and the game takes them again.
class Player : public journal::Source {
public:
    // Plays to the record's end, or to its last frame when the run never ended (a crash), or
    // to `until`, whichever comes first. The record must outlive the player.
    Player(Engine& engine, const record::Record& record, std::optional<uint64_t> until = {});
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    uint64_t Frames() const { return frames_; }
    void BeforeStep(uint64_t step) override;
    bool HandedOver() const { return handedOver_; }
    // Gives the game what the recorded run took after its last frame, while it quit (when the
    // replay plays to the end), and hands over.
    void Finish();
    // After the quit: compares the state with the record's end line (when played to the end).
    void CheckEnd();

    // Where the replay first parted from its record, as a sentence; empty while they agree.
    const std::string& Parted() const { return parted_; }
    // How many of the record's checks agreed.
    size_t ChecksAgreed() const { return agreed_; }

private:
    void Play(uint64_t upTo);
    void HandOver();
    void AfterFrame(const FrameTime& time);
    void Compare(const record::Check& check, const std::string& where);

    Engine& engine_;
    const record::Record& record_;
    uint64_t frames_ = 0;
    size_t nextEntry_ = 0;
    size_t nextCheck_ = 0;
    Engine::SystemId system_ = 0;
    bool handedOver_ = false;
    std::string parted_;
    size_t agreed_ = 0;
    uint64_t lastAgreed_ = 0;
};

}  // namespace engine
