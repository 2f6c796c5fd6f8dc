/*
 * Lists the mp3 files of the sounds folder and loads the listed names into a shared cache, one
 * routine per name. LoadAllClips empties the cache and starts the routines; GetClip and FindSound
 * then read whatever has arrived so far.
 */
#include "vorn/sound/AudioStreamCash.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "vorn/core/Core.h"

namespace Vorn {
namespace {

const char* kName = "AudioStreamCash";

std::string BeforeFirstDot(const std::string& text) {
    // "theme.intro.mp3" gives "theme"; a text without a dot comes back whole, since find returns
    // npos.
    return text.substr(0, text.find('.'));
}

bool IsMp3(const std::filesystem::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && entry.path().extension() == ".mp3";
}

void ListMp3(const std::filesystem::path& folder, std::vector<std::string>& out) {
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> entries;
    // A folder that cannot be opened yields no entries rather than an exception, because of the
    // error code.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) entries.push_back(e);
    // The folder's own order differs between machines; the list should not.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& e : entries)
        if (IsMp3(e)) out.push_back(e.path().filename().string());
    // A second pass, so a folder's own files come before those of its subfolders.
    for (const auto& e : entries)
        if (e.is_directory(ec)) ListMp3(e.path(), out);
}

}  // namespace

OrderedMap<std::string, ClipRef> AudioStreamCash::cashedClips;

void AudioStreamCash::ResetForTests() {
    cashedClips.Clear();
}

std::filesystem::path AudioStreamCash::StreamingAssets() {
    return engine::AssetsDirectory() / "sounds";
}

void AudioStreamCash::LoadAllClips() {
    cashedClips.Clear();
    _loadedClips = 0;
    // Loads still running from an earlier call must not fill the new cache.
    ++generation_;
    // Each routine carries the generation it was started with, and its own copy of the name
    // because it outlives this loop.
    for (const auto& name : _cashedClipNames) StartRoutine(LoadClip(name, generation_));
    InitCompleted();
}

engine::Routine AudioStreamCash::LoadClip(std::string name, uint64_t generation) {
    // The clips arrive from the next frame on, as streamed loads do.
    co_await engine::NextFrame();
    // After a second LoadAllClips the generation is 2, so a routine started with 1 ends here
    // without adding its clip.
    if (generation != generation_) co_return;
    ClipRef clip = engine::AudioClip::LoadFile(StreamingAssets() / name);
    const char* problem = !clip ? "no such file" : clip->length() <= 0 ? "not MPEG audio" : nullptr;
    if (problem) {
        engine::Log::Error(Core::Prefix(kName) + "cannot load '" + name + "': " + problem);
        co_return;
    }
    if (cashedClips.Add(name, std::move(clip))) ++_loadedClips;
}

ClipRef AudioStreamCash::GetClip(const std::string& name) {
    // The extension is appended here, so the name must come without it: "click" finds "click.mp3".
    if (const ClipRef* clip = cashedClips.Find(name + ".mp3")) return *clip;
    throw engine::KeyNotFoundError(Core::Prefix(kName) + "no clip \"" + name + ".mp3\" is cached");
}

ClipRef AudioStreamCash::FindSound(const std::string& key) const {
    const std::string wanted = BeforeFirstDot(key);
    // Both sides are cut at the first dot, so the key "click.wav" finds "click.mp3". When several
    // names match, the one that arrived first wins.
    for (const auto& [name, clip] : cashedClips)
        if (BeforeFirstDot(name) == wanted) return clip;
    engine::Log::Error(Core::Prefix(kName) + "No such sound or key: '" + key + "'");
    return nullptr;
}

void AudioStreamCash::LoadCashNames() {
    _cashedClipNames.clear();
    ListMp3(StreamingAssets(), _cashedClipNames);
}

}  // namespace Vorn
