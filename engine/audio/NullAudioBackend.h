#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and keeps a record of what would have played; time moves by Update (real
// seconds), so clips end after their length as they would on a device.
class NullAudioBackend : public AudioBackend {
public:
    struct Played {
        Voice voice;
        std::string clip;
        bool loop;
        float volume;
    };
    struct VoiceState {
        std::string clip;
        bool loop = false;
        float volume = 1;
        double position = 0;
        double length = 0;
    };

    Voice Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override { return voices_.count(voice) > 0; }
    void SetPaused(bool paused) override { paused_ = paused; }
    void Update(double realSeconds) override;

    // The record keeps the latest plays only: a long headless run plays a sound at every hit.
    static constexpr size_t kRecordLimit = 1024;

    // The latest Plays (at most kRecordLimit, and never fewer than half of it once that many
    // were made), in order.
    const std::vector<Played>& played() const { return played_; }
    // Every Play since the last Reset.
    uint64_t playCount() const { return playCount_; }
    // The voice's present state, or null when it has ended.
    const VoiceState* State(Voice voice) const;
    size_t PlayingCount() const { return voices_.size(); }
    bool paused() const { return paused_; }
    // Forgets everything (between tests).
    void Reset();

private:
    std::vector<Played> played_;
    uint64_t playCount_ = 0;
    std::map<Voice, VoiceState> voices_;
    Voice next_ = 1;
    bool paused_ = false;
};

}  // namespace engine
