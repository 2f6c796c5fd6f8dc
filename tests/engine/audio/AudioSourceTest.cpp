/*
 * Checks audio playback by starting sounds on a component and reading back what the null backend
 * recorded. The clips are built in memory from silent MP3 frames, so each length follows from its
 * frame count. The fixture routes sources to the null backend, and tests then step time with
 * Frames and compare voices, volumes and play counts. Backend and global pause are shared by the
 * whole process, so the fixture resets them on both sides of a test. Two tests do without the
 * fixture: one measures durations from raw bytes, the other drives the SDL backend directly on its
 * dummy device.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz (417 bytes, 1152 samples each) with
// silent contents, behind an optional ID3v2 tag.
std::vector<uint8_t> Mp3Frames(int frames, bool tag = false) {
    std::vector<uint8_t> bytes;
    if (tag) {
        // A 300-byte tag whose size is written seven bits a byte; its body holds a fake sync.
        bytes = {'I', 'D', '3', 4, 0, 0, 0, 0, 2, 44};
        // The size bytes 0, 0, 2, 44 give 2 * 128 + 44 = 300. That leaves out the ten header
        // bytes, so the first real frame starts at offset 310.
        std::vector<uint8_t> body(300, 0);
        // These bytes look like a valid frame header. A reader that searched for a sync inside the
        // tag, rather than jumping over it, would count a frame too many.
        body[10] = 0xFF, body[11] = 0xFB, body[12] = 0x10;
        bytes.insert(bytes.end(), body.begin(), body.end());
    }
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame(417, 0);
        // The length must match the header: 144 * 128000 / 44100 is 417.96, cut to 417 without
        // padding. With another size the next header would not be where a reader steps to.
        frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x64;
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
}

constexpr double kFrameSeconds = 1152.0 / 44100.0;

// The tolerance is far below one frame (about 0.026 s), so a single frame missed or counted twice
// fails. Forty frames make about 1.045 s, with or without the tag.
TEST(Mp3DurationTest, SumsTheFramesPastTheTag) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        double seconds;
    };
    const Case cases[] = {
        {"plain frames", Mp3Frames(40), 40 * kFrameSeconds},
        {"behind an ID3v2 tag", Mp3Frames(40, true), 40 * kFrameSeconds},
        {"no frames", std::vector<uint8_t>(1000, 0x55), 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mp3Duration(c.bytes.data(), c.bytes.size()), c.seconds, 1e-9) << c.name;
}

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    AudioSourceTest() {
        AudioBackend::Install(nullptr);
        null().Reset();
        AudioOutput::GlobalPause(false);
        source = &Make("music").AddComponent<AudioSource>();
        // 38 * 1152 / 44100 is 0.993 s, just under 60 frames of a sixtieth of a second; the frame
        // counts in the tests depend on it.
        source->clip(AudioClip::FromMemory("theme", Mp3Frames(38)));  // ~1 s
    }
    ~AudioSourceTest() override {
        AudioOutput::GlobalPause(false);
        null().Reset();
    }
    static NullAudioBackend& null() { return AudioBackend::Null(); }

    AudioSource* source = nullptr;
    // About 0.1 s long, so tests that count playing one-shots do so before any frame passes.
    std::shared_ptr<AudioClip> click = AudioClip::FromMemory("click", Mp3Frames(4));
};

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsInRealTimeEvenWithTimeStopped) {
    source->volume(0.5f);
    source->Play();
    ASSERT_EQ(null().played().size(), 1u);
    EXPECT_EQ(null().played()[0].clip, "theme");
    EXPECT_FALSE(null().played()[0].loop);
    EXPECT_FLOAT_EQ(null().played()[0].volume, 0.5f);
    engine.TimeScale(0);
    // With the time scale at zero, scaled time would never reach the end. After 54 frames 0.9 s of
    // 0.993 s has gone; six more make 1.0 s.
    Frames(54);  // 0.9 s
    EXPECT_TRUE(source->isPlaying());
    Frames(6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndGlobalPauseHoldsIt) {
    source->loop(true);
    source->Play();
    // Three seconds, about three times the clip's length.
    Frames(180);
    EXPECT_TRUE(source->isPlaying());

    source->loop(false);
    source->Play();
    AudioOutput::GlobalPause(true);
    // Two seconds would outlast the clip if the pause did not hold it.
    Frames(120);
    EXPECT_TRUE(source->isPlaying());  // paused mid-way
    AudioOutput::GlobalPause(false);
    // 70 frames are 1.17 s, longer than the whole clip, so it ends wherever the pause caught it.
    Frames(70);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndVolumeReachesPlayingVoices) {
    source->volume(0.8f);
    source->Play();
    source->PlayOneShot(click, 0.5f);
    source->mute(true);
    ASSERT_EQ(null().PlayingCount(), 2u);
    // Plays are recorded in starting order: the clip first, then the one-shot.
    const AudioBackend::Voice clip = null().played()[0].voice, shot = null().played()[1].voice;
    ASSERT_TRUE(null().State(clip) && null().State(shot));
    EXPECT_EQ(null().State(clip)->volume, 0);
    EXPECT_EQ(null().State(shot)->volume, 0);
    EXPECT_TRUE(source->isPlaying());
    source->mute(false);
    EXPECT_FLOAT_EQ(null().State(clip)->volume, 0.8f);
    // A one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(null().State(shot)->volume, 0.4f);
    source->volume(2);  // clamped
    EXPECT_FLOAT_EQ(source->volume(), 1);
    EXPECT_FLOAT_EQ(null().State(clip)->volume, 1);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopEndsEverything) {
    source->Play();
    source->PlayOneShot(click);
    source->PlayOneShot(click);
    EXPECT_EQ(null().PlayingCount(), 3u);
    EXPECT_TRUE(source->isPlaying());
    source->Play();  // restarts the clip, leaves the one-shots
    EXPECT_EQ(null().PlayingCount(), 3u);
    source->Stop();
    EXPECT_EQ(null().PlayingCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    source->clip(nullptr);
    source->Play();
    // The record lists starts and is not shortened by Stop: two clip plays and two one-shots make
    // four.
    EXPECT_EQ(null().played().size(), 4u);  // nothing without a clip
}

TEST_F(AudioSourceTest, SwitchingTheSourceOffOrDestroyingItStopsIt) {
    source->Play();
    source->Enabled(false);
    EXPECT_EQ(null().PlayingCount(), 0u);
    source->Enabled(true);
    source->PlayOneShot(click);
    source->Object().Destroy();
    // Destruction is checked after one frame, not straight after the call.
    Frames(1);
    EXPECT_EQ(null().PlayingCount(), 0u);
}

TEST(SdlAudioBackendTest, DecodesAndPlaysAnMp3OnTheDummyDevice) {
    auto backend = SdlAudioBackend::Open("dummy");
    if (!backend) GTEST_SKIP() << "SDL audio cannot start here";
    auto clip = AudioClip::FromMemory("tone", Mp3Frames(200));
    // Looping keeps the voice from running out while the checks are made. A voice of 0 means
    // nothing was started, as the undecodable junk shows below.
    const AudioBackend::Voice v = backend->Play(*clip, true, 0.5f);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->IsPlaying(v));
    backend->SetPaused(true);
    EXPECT_TRUE(backend->IsPlaying(v));
    backend->SetPaused(false);
    backend->Stop(v);
    EXPECT_FALSE(backend->IsPlaying(v));
    auto junk = AudioClip::FromMemory("junk", std::vector<uint8_t>(64, 7));
    EXPECT_EQ(backend->Play(*junk, false, 1), 0u);
}

// A headless run plays a sound at every hit for hours: the record keeps the latest plays only,
// so its memory stays flat, while the count still tells how many there were.
TEST_F(AudioSourceTest, TheNullBackendRecordsTheLatestPlaysWithinItsLimit) {
    // More than twice the limit, so old entries must have been dropped by the end.
    const size_t plays = NullAudioBackend::kRecordLimit * 2 + 7;
    for (size_t i = 0; i < plays; ++i) source->PlayOneShot(click, 1);
    EXPECT_EQ(null().playCount(), plays);
    EXPECT_LE(null().played().size(), NullAudioBackend::kRecordLimit);
    // The lower bound lets the backend drop up to half of its record at once, but not empty it.
    EXPECT_GE(null().played().size(), NullAudioBackend::kRecordLimit / 2);
    const auto& last = null().played().back();
    EXPECT_EQ(last.clip, "click");
    EXPECT_TRUE(null().IsPlaying(last.voice)) << "the newest play is the last one recorded";
}

}  // namespace
}  // namespace engine
