#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "vorn/sound/AudioStreamCash.h"

namespace Vorn {

// Plays clips on the sound source of its object, in one of three ways.
class AudioPlayer : public engine::Component {
public:
    enum class PlayType { Simple = 0, Loop = 1, OneShot = 2 };

    // The source on this object, looked up on first use; null, with an error line, without one.
    engine::AudioSource* audioSource();
    // The clip is taken again from the cache by its name; no clip plays nothing.
    void PlayClip(const ClipRef& clip, PlayType playType);

private:
    engine::Handle<engine::AudioSource> _audioSource;
};

}  // namespace Vorn
