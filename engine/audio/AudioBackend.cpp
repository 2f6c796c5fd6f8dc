/*
 * Routes sound to the installed backend or, without one, to a silent backend that only keeps
 * books. The pause flag lives in AudioOutput and is passed on when it changes and when a backend
 * is installed. In the silent backend a voice counts as playing while it is in the map: Play adds
 * it, Update moves its position and drops it at its end, and Stop removes it early.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {

AudioBackend*& Installed() {
    static AudioBackend* backend = nullptr;
    return backend;
}

}  // namespace

NullAudioBackend& AudioBackend::Null() {
    static NullAudioBackend* backend = new NullAudioBackend();  // lives to the very end
    return *backend;
}

AudioBackend& AudioBackend::Current() {
    AudioBackend* b = Installed();
    return b ? *b : Null();
}

void AudioBackend::Install(AudioBackend* backend) {
    Installed() = backend;
    // Going through Current also covers a null argument: the null backend then takes the present
    // pause state, which may have changed while another backend was installed.
    Current().SetPaused(AudioOutput::GlobalPaused());
}

void AudioOutput::GlobalPause(bool paused) {
    paused_ = paused;
    AudioBackend::Current().SetPaused(paused);
}

AudioBackend::Voice NullAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    const Voice v = next_++;
    // At 1024 records the oldest 512 go in one erase, so the shifting cost falls on few calls; 513
    // remain after the push below.
    if (played_.size() == kRecordLimit)
        played_.erase(played_.begin(), played_.begin() + kRecordLimit / 2);
    played_.push_back({v, clip.name(), loop, volume});
    ++playCount_;
    voices_[v] = {clip.name(), loop, volume, 0, clip.length()};
    return v;
}

void NullAudioBackend::Stop(Voice voice) {
    voices_.erase(voice);
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::Update(double realSeconds) {
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        v.position += realSeconds;
        // A loop of 2 s at 1.5 s that advances by 1 s reaches 2.5 and wraps to 0.5. The length
        // test keeps fmod from dividing by zero, which would give NaN.
        if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
        if (!v.loop && v.position >= v.length)
            it = voices_.erase(it);
        else
            ++it;
    }
}

const NullAudioBackend::VoiceState* NullAudioBackend::State(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// The voice counter keeps running, so a number handed out before the reset cannot match a later
// voice.
void NullAudioBackend::Reset() {
    played_.clear();
    playCount_ = 0;
    voices_.clear();
    paused_ = false;
}

}  // namespace engine
