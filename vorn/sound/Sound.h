#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "vorn/sound/AudioPlayer.h"

namespace Vorn {

class AudioStreamCash;

// The one way game code plays sound: a player for music and one for effects. Without a facade
// (a scene built without the boot scene) every call does nothing.
class Sound : public engine::Component {
public:
    static constexpr float effectsVolume = 0.4f;

    static Sound* instance;
    AudioStreamCash* audioStreamCash = nullptr;
    AudioPlayer* _music = nullptr;
    AudioPlayer* _sfx = nullptr;

    static AudioPlayer* music() { return instance ? instance->_music : nullptr; }
    static AudioPlayer* sfx() { return instance ? instance->_sfx : nullptr; }

    // Plays once the cache is ready, checking every 0.2 s of real time.
    static void PlayMusic(const std::string& key, bool loop);
    static void EnableMusic(bool en);
    static void EnableSound(bool en);
    // An effects volume of 0 stays silent; any other is set to 0.4 first.
    static void PlaySFX(const std::string& key);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Routine PlayMusicWhenReady(std::string key, bool loop);
    engine::RoutineHandle musicRoutine_;
};

}  // namespace Vorn
