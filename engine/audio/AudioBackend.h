#pragma once

#include <cstdint>

namespace engine {

class AudioClip;
class NullAudioBackend;

// Where sound sources play: a device (SDL2_mixer) or nothing (the null backend). Each Play
// starts a voice; a voice ends when its clip does (unless looping) or when stopped.
class AudioBackend {
public:
    using Voice = uint64_t;  // 0 is no voice

    virtual ~AudioBackend() = default;

    // Volume 0..1. Returns 0 when the clip cannot be played.
    virtual Voice Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Still sounding or paused mid-way.
    virtual bool IsPlaying(Voice voice) const = 0;
    // Pauses or resumes every voice (AudioOutput's global pause).
    virtual void SetPaused(bool paused) = 0;
    // Once a frame with the real time that passed.
    virtual void Update(double /*realSeconds*/) {}

    // The backend sources play on: the one installed, else the process's null backend.
    static AudioBackend& Current();
    // Null goes back to the null backend. The installed backend takes the global pause.
    static void Install(AudioBackend* backend);
    static NullAudioBackend& Null();
};

}  // namespace engine
