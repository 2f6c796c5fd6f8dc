#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "vorn/core/Initializable.h"
#include "vorn/saves/OrderedMap.h"

namespace Vorn {

using ClipRef = std::shared_ptr<const engine::AudioClip>;

// The clips of the streaming-assets sound folder, loaded at boot. It reports itself ready at
// once; the clips arrive as their loads finish.
class AudioStreamCash : public Initializable {
public:
    // Clip name (file name with its extension, as listed) to clip, in the order they arrived.
    static OrderedMap<std::string, ClipRef> cashedClips;
    std::vector<std::string> _cashedClipNames;

    static bool available() { return true; }
    // The folder the clips are read from: "sounds" under the assets.
    static std::filesystem::path StreamingAssets();

    void Initialize() override { LoadAllClips(); }
    void LoadAllClips();
    // The clip cached as name + ".mp3"; engine::KeyNotFoundError naming it when there is none.
    static ClipRef GetClip(const std::string& name);
    // The first cached clip whose name before its first "." matches the key's; none, with an
    // error line, when there is no such clip.
    ClipRef FindSound(const std::string& key) const;
    // Lists every "*.mp3" of the folder, then of each subfolder in turn (an edit-time tool).
    void LoadCashNames();

    int32_t loadedClips() const { return _loadedClips; }
    static void ResetForTests();

private:
    engine::Routine LoadClip(std::string name, uint64_t generation);

    int32_t _loadedClips = 0;
    uint64_t generation_ = 0;
};

}  // namespace Vorn
