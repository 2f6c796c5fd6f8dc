/*
 * Plays music and effects by key through the current `instance`, looking the clips up in the
 * stream cache. Music waits in a routine until the cache is initialised, while effects play at
 * once or not at all. Without an instance, both play requests do nothing.
 */
#include "vorn/sound/Sound.h"

#include "vorn/sound/AudioStreamCash.h"

namespace Vorn {
namespace {

engine::AudioSource* SourceOf(AudioPlayer* player) {
    return player ? player->audioSource() : nullptr;
}

}  // namespace

Sound* Sound::instance = nullptr;

void Sound::OnCreated() {
    instance = this;
}

void Sound::OnDestroyed() {
    // A newer instance may have taken over already, and must stay.
    if (instance == this) instance = nullptr;
}

void Sound::PlayMusic(const std::string& key, bool loop) {
    if (!instance) return;
    // A new tune replaces one still waiting for the cache.
    instance->StopRoutine(instance->musicRoutine_);
    instance->musicRoutine_ = instance->StartRoutine(instance->PlayMusicWhenReady(key, loop));
}

// The key is taken by value because the routine can outlive the caller's string.
engine::Routine Sound::PlayMusicWhenReady(std::string key, bool loop) {
    for (;;) {
        if (audioStreamCash && audioStreamCash->initialized()) {
            if (_music)
                _music->PlayClip(
                    audioStreamCash->FindSound(key),
                    loop ? AudioPlayer::PlayType::Loop : AudioPlayer::PlayType::Simple);
            co_return;
        }
        co_await engine::WaitRealSeconds(0.2);
    }
}

void Sound::EnableMusic(bool en) {
    if (auto* source = SourceOf(music())) source->mute(!en);
}

void Sound::EnableSound(bool en) {
    if (auto* source = SourceOf(sfx())) source->mute(!en);
}

void Sound::PlaySFX(const std::string& key) {
    if (!instance || !instance->audioStreamCash) return;
    ClipRef clip = instance->audioStreamCash->FindSound(key);
    engine::AudioSource* source = SourceOf(sfx());
    // A source at volume 0 is skipped, since the next line would raise it to effectsVolume and
    // make it audible.
    if (!source || source->volume() == 0) return;
    source->volume(effectsVolume);
    instance->_sfx->PlayClip(clip, AudioPlayer::PlayType::OneShot);
}

}  // namespace Vorn
