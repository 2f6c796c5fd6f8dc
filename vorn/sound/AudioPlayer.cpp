/*
 * Finds the sound source on its own object once, then plays clips on it. PlayClip takes the clip's
 * name to the cache, puts the cached clip on the source, and starts it as the play type asks.
 */
#include "vorn/sound/AudioPlayer.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vorn/core/Core.h"
#include "vorn/sound/AudioStreamCash.h"

namespace Vorn {

engine::AudioSource* AudioPlayer::audioSource() {
    if (!_audioSource) {
        _audioSource = Object().GetComponent<engine::AudioSource>();
        if (!_audioSource)
            engine::Log::Error(Core::Prefix("AudioPlayer") + "no sound source on '" +
                               Object().Name() + "'");
    }
    return _audioSource.Get();
}

void AudioPlayer::PlayClip(const ClipRef& clip, PlayType playType) {
    engine::AudioSource* source = audioSource();
    // The source is looked up before this test, so a missing one is logged even for a null clip.
    if (!clip || !source) return;
    try {
        source->clip(AudioStreamCash::GetClip(clip->name()));
    } catch (const engine::KeyNotFoundError& e) {
        engine::Log::Error(e.what());
        return;
    }
    switch (playType) {
        case PlayType::Simple:
            source->loop(false);
            source->Play();
            break;
        case PlayType::Loop:
            source->loop(true);
            source->Play();
            break;
        case PlayType::OneShot:
            // Plays the clip assigned above and leaves the loop setting untouched.
            source->PlayOneShot(source->clip());
            break;
    }
}

}  // namespace Vorn
