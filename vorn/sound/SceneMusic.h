#pragma once

#include <string>

#include "engine/core/Component.h"
#include "vorn/sound/Sound.h"

namespace Vorn {

// Starts its scene's music when the scene is created.
class SceneMusic : public engine::Component {
public:
    std::string _key;
    bool _loop = true;

    explicit SceneMusic(std::string key = "", bool loop = true)
        : _key(std::move(key)), _loop(loop) {}

protected:
    void OnCreated() override {
        if (!_key.empty()) Sound::PlayMusic(_key, _loop);
    }
};

}  // namespace Vorn
