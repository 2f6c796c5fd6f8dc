/*
 * Decodes clips into mixer chunks and plays them on a fixed set of channels. Open starts SDL
 * audio, then the mixer, then the channels, and the destructor takes them down in reverse. Play
 * gives each sound a new voice number and notes it against its channel; the later calls look the
 * channel up by that number, so a voice whose channel has been reused no longer matches and is
 * ignored.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

struct SdlAudioBackend::State {
    std::unordered_map<uint64_t, Mix_Chunk*> chunks;  // by clip id; kept for the backend's life
    std::vector<Voice> channelVoice;                  // the voice each channel plays
    Voice next = 1;
};

namespace {
constexpr int kChannels = 32;
}

SdlAudioBackend::SdlAudioBackend() : state_(std::make_unique<State>()) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const std::string& driver) {
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::Info(std::string("No sound: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Mix_AllocateChannels(kChannels);
    backend->state_->channelVoice.assign(kChannels, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback has to end before the chunks are freed, since a playing channel still reads its
    // chunk.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : state_->chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioBackend::ChannelOf(Voice voice) const {
    // Channels without a voice hold 0, so looking up 0 would match an idle channel.
    if (voice == 0) return -1;
    const auto& voices = state_->channelVoice;
    for (size_t ch = 0; ch < voices.size(); ++ch)
        if (voices[ch] == voice) return int(ch);
    return -1;
}

AudioBackend::Voice SdlAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    // A clip's first play inserts a null entry here and fills it through the reference; later
    // plays reuse the decoded chunk. A failed decode erases the entry, so the next Play tries
    // again.
    Mix_Chunk*& chunk = state_->chunks[clip.id()];
    if (!chunk) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.data().data(), int(clip.data().size()));
        // The 1 makes the mixer close rw itself, also when decoding fails.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            state_->chunks.erase(clip.id());
            Log::Error("Cannot decode the sound '" + clip.name() + "': " + Mix_GetError());
            return 0;
        }
    }
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= int(state_->channelVoice.size())) return 0;  // every channel busy
    Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    const Voice v = state_->next++;
    state_->channelVoice[size_t(ch)] = v;
    return v;
}

void SdlAudioBackend::Stop(Voice voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    state_->channelVoice[size_t(ch)] = 0;
}

void SdlAudioBackend::SetVolume(Voice voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlAudioBackend::IsPlaying(Voice voice) const {
    const int ch = ChannelOf(voice);
    // A sound that ran to its end keeps its voice in the table until the channel is reused, so the
    // mixer has to be asked as well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioBackend::SetPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioBackend::SetMuted(bool muted) {
    // The mixer's master volume, apart from the voices' own volumes and the game's pause.
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace engine
