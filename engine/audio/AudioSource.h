#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// A sound source on a scene object: its clip, played plainly or looping, and any number of
// one-shots over it. Muting silences without stopping; volume and mute reach the voices
// already playing. Switching the source off or destroying it stops what it plays.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void clip(std::shared_ptr<const AudioClip> c) { clip_ = std::move(c); }
    bool loop() const { return loop_; }
    void loop(bool on) { loop_ = on; }  // read by the next Play
    bool mute() const { return mute_; }
    void mute(bool on);
    float volume() const { return volume_; }
    void volume(float v);  // clamped to 0..1

    // Plays the clip from the start, replacing what the source itself was playing (not its
    // one-shots). Nothing without a clip.
    void Play();
    // Plays a clip once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the source's own clip is sounding (or paused mid-way).
    bool isPlaying() const;

protected:
    void OnCreated() override;
    void OnDisabled() override { Stop(); }
    void OnDestroyed() override { Stop(); }

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float scale;
    };
    float Effective(float scale = 1) const { return mute_ ? 0 : volume_ * scale; }
    void ApplyVolume();

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    AudioBackend::Voice voice_ = 0;
    AudioBackend* backend_ = nullptr;  // the one voice_ and the one-shots play on
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
