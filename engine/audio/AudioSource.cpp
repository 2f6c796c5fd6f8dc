/*
 * Plays a scene object's clip and one-shots on the current backend, and has each engine with a
 * source drive that backend's clock. Creating a source attaches the clock to its engine once.
 * Voice numbers mean something only to the backend that issued them, so the methods compare the
 * remembered backend with the current one before using stored voices, and drop or ignore them when
 * it has changed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// One system an engine moves the backend's clock with; its owner leaves the registry when the
// engine drops it.
struct AudioClock {
    explicit AudioClock(Engine& e) : engine(&e) {}
    ~AudioClock();
    Engine* engine;
};

std::unordered_map<const Engine*, AudioClock*>& Clocks() {
    // Allocated once and not freed, so a clock destroyed during process exit still finds the map.
    static auto* clocks = new std::unordered_map<const Engine*, AudioClock*>();
    return *clocks;
}

AudioClock::~AudioClock() {
    auto& clocks = Clocks();
    // Erases the entry only if it is this clock's own, leaving one that another clock has put
    // under the same engine address.
    if (auto it = clocks.find(engine); it != clocks.end() && it->second == this) clocks.erase(it);
}

void AttachClock(Engine& engine) {
    auto& clocks = Clocks();
    // One system per engine is enough: a second would advance the backend twice in a frame.
    if (clocks.count(&engine)) return;
    auto clock = std::make_shared<AudioClock>(engine);
    // The map holds a plain pointer and the system's lambda owns the clock. Shared ownership here
    // would keep the clock alive after the engine dropped the system, and the entry would stay.
    clocks[&engine] = clock.get();
    // Sound runs on real time: a time scale of 0 does not freeze it.
    engine.AddSystem(FramePhase::Late, [clock](const FrameTime& t) {
        AudioBackend::Current().Update(t.unscaledDeltaTime);
    });
}

}  // namespace

void AudioSource::OnCreated() {
    AttachClock(GetEngine());
}

void AudioSource::mute(bool on) {
    mute_ = on;
    ApplyVolume();
}

void AudioSource::volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // Compares addresses before any call through the remembered pointer, since a replaced backend
    // may already be destroyed.
    if (!backend_ || backend_ != &AudioBackend::Current()) return;
    if (voice_) backend_->SetVolume(voice_, Effective());
    for (const OneShot& s : oneShots_) backend_->SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::Play() {
    AudioBackend& backend = AudioBackend::Current();
    if (voice_ && backend_ == &backend) backend.Stop(voice_);
    voice_ = 0;
    if (!clip_) return;
    if (backend_ != &backend) oneShots_.clear();  // they played on a backend now gone
    backend_ = &backend;
    voice_ = backend.Play(*clip_, loop_, Effective());
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    AudioBackend& backend = AudioBackend::Current();
    if (backend_ != &backend) {
        voice_ = 0;
        oneShots_.clear();
    }
    // From here the list holds voices of this backend only, so asking it about each one below is
    // valid.
    backend_ = &backend;
    // Forget the one-shots that ended, so the list stays short.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !backend.IsPlaying(s.voice); }),
                    oneShots_.end());
    // A zero voice did not start and is not kept. The scale is stored with the voice so that
    // ApplyVolume can work out its level again: source volume 0.5 with scale 0.5 plays at 0.25.
    if (AudioBackend::Voice v = backend.Play(*clip, false, Effective(volumeScale)))
        oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    if (backend_ && backend_ == &AudioBackend::Current()) {
        if (voice_) backend_->Stop(voice_);
        for (const OneShot& s : oneShots_) backend_->Stop(s.voice);
    }
    // The voices are forgotten even when the backend has changed and no stop could be sent.
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return voice_ && backend_ == &AudioBackend::Current() && backend_->IsPlaying(voice_);
}

}  // namespace engine
