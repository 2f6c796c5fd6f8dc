#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through SDL2_mixer: every voice is a mixer channel playing the clip decoded in full
// (MP3 through the mixer's own decoder), so music and effects mix freely.
class SdlAudioBackend : public AudioBackend {
public:
    // Null when there is no audio device (or SDL's audio cannot start). `driver` picks an SDL
    // audio driver by name ("dummy" plays into nothing, for tests); empty lets SDL choose.
    static std::unique_ptr<SdlAudioBackend> Open(const std::string& driver = {});
    ~SdlAudioBackend() override;

    Voice Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void SetPaused(bool paused) override;
    // Silences everything without pausing it (the page hiding the game).
    void SetMuted(bool muted);

private:
    SdlAudioBackend();
    int ChannelOf(Voice voice) const;

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
