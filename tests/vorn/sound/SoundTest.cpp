/*
 * Exercises the sound layer from clip files on disk to what the audio back-end is asked to play. A
 * test copies clips into a temporary assets folder, lists them in an AudioStreamCash and calls
 * Initialize, after which the clips arrive as frames run. The static Sound calls then look clips
 * up by name and pass them to a music or an effects AudioPlayer, each with its own source. Results
 * are read from the null back-end's list of played clips, so nothing needs to be audible.
 */
#include "vorn/sound/Sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Paths.h"
#include "support/Process.h"
#include "support/VornFixture.h"
#include "vorn/sound/AudioStreamCash.h"

namespace fs = std::filesystem;
using Vorn::AudioPlayer;
using Vorn::AudioStreamCash;
using Vorn::Sound;

namespace {

// An assets folder of its own, with a sounds folder the test fills.
class SoundTest : public testing_support::VornFixture {
protected:
    // A folder of its own for every run: suites built and run side by side (the native, the
    // sanitizer and the wasm builds) must not share it.
    SoundTest() : shipped(engine::AssetsDirectory() / "sounds" / "click.mp3"), root(folder.path()) {
        fs::create_directories(root / "sounds");
        // The shipped clip's path was taken in the initializer list, before this call redirects
        // the assets directory; afterwards it would point into the empty temporary folder.
        engine::SetAssetsDirectory(root);
    }
    // The next fixture looks for the shipped clip through AssetsDirectory, so the temporary root
    // must not stay set.
    ~SoundTest() override { engine::SetAssetsDirectory({}); }
    // Objects are destroyed here and given one frame to go, while the fixture's members and the
    // temporary folder still exist.
    void TearDown() override {
        for (auto* r : engine.ActiveScene().Roots()) r->Destroy();
        Frames(1);
    }
    void Mp3(const std::string& relative) {
        fs::create_directories((root / "sounds" / relative).parent_path());
        // Real MPEG audio: the shipped click under another name.
        fs::copy_file(shipped, root / "sounds" / relative, fs::copy_options::overwrite_existing);
    }
    // Only prepares the object. Loading begins when the test calls Initialize or LoadAllClips, so
    // a test can also ask for sounds before the clips are there.
    AudioStreamCash& Cash(std::vector<std::string> names) {
        auto& cash = Make("AudioStreamCash").AddComponent<AudioStreamCash>();
        cash._cashedClipNames = std::move(names);
        return cash;
    }
    // The facade with a music and an effects player on recording sources.
    Sound& Facade(AudioStreamCash& cash) {
        auto& o = Make("Sound");
        auto& sound = o.AddComponent<Sound>();
        sound.audioStreamCash = &cash;
        auto& m = Make("Music", &o);
        // The player works with the AudioSource on its own object, so each of the two gets a
        // source beside it. The last test shows a player without one.
        music = &m.AddComponent<engine::AudioSource>();
        sound._music = &m.AddComponent<AudioPlayer>();
        auto& e = Make("SFX", &o);
        sfx = &e.AddComponent<engine::AudioSource>();
        sound._sfx = &e.AddComponent<AudioPlayer>();
        return sound;
    }

    // What the null backend was asked to play.
    static const std::vector<engine::NullAudioBackend::Played>& Played() {
        return engine::AudioBackend::Null().played();
    }

    // Members are initialized in declaration order, and "root" is built from this folder's path,
    // so the folder has to come first.
    testing_support::TempDir folder;
    fs::path shipped;
    fs::path root;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;
};

}  // namespace

TEST_F(SoundTest, CacheIsReadyAtOnceAndClipsArriveAsTheyLoad) {
    Mp3("click.mp3");
    Mp3("hit.mp3");
    auto& cash = Cash({"click.mp3", "hit.mp3"});
    cash.Initialize();
    EXPECT_TRUE(cash.initialized());
    // Being initialized does not mean that clips are loaded: the cache is still empty here and
    // fills during the next frame.
    EXPECT_EQ(AudioStreamCash::cashedClips.Count(), 0);
    Frames(1);
    EXPECT_EQ(cash.loadedClips(), 2);
    EXPECT_EQ(AudioStreamCash::GetClip("hit")->name(), "hit") << "clips carry their names";
}

TEST_F(SoundTest, BadFilesAreLeftOutWithAnErrorNamingThem) {
    Mp3("click.mp3");
    std::ofstream(root / "sounds" / "noise.mp3") << "not audio at all, no frames";
    // The good file stands between the two bad ones, which shows that a failure does not stop the
    // loads after it.
    auto& cash = Cash({"gone.mp3", "click.mp3", "noise.mp3"});
    engine::LogCapture log;
    cash.Initialize();
    Frames(1);
    EXPECT_EQ(cash.loadedClips(), 1);
    EXPECT_EQ(AudioStreamCash::cashedClips.Count(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("'gone.mp3': no such file"));
    EXPECT_TRUE(log.Contains("'noise.mp3': not MPEG audio"));
}

TEST_F(SoundTest, ReloadingDropsTheLoadsOfTheEarlierCall) {
    Mp3("click.mp3");
    auto& cash = Cash({"click.mp3"});
    cash.LoadAllClips();
    // The second call comes before any frame has run, so the first load is still pending. If both
    // finished, the single file would be counted twice.
    cash.LoadAllClips();
    Frames(2);
    EXPECT_EQ(cash.loadedClips(), 1);
    EXPECT_EQ(AudioStreamCash::cashedClips.Count(), 1);
}

TEST_F(SoundTest, FindSoundMatchesTheNameBeforeTheFirstDot) {
    Mp3("hit.mp3");
    Mp3("click.mp3");
    // "hit" is listed first, so a lookup that simply returned the first clip would fail.
    auto& cash = Cash({"hit.mp3", "click.mp3"});
    cash.Initialize();
    Frames(1);
    // Everything from the first dot on is ignored, so "click.ogg" and "click.a.b" both come down
    // to "click", whatever the real extension is.
    for (const char* key : {"click", "click.mp3", "click.ogg", "click.a.b"}) {
        auto clip = cash.FindSound(key);
        ASSERT_TRUE(clip) << key;
        EXPECT_EQ(clip->name(), "click") << key;
    }
    engine::LogCapture log;
    EXPECT_EQ(cash.FindSound("missing"), nullptr);
    EXPECT_EQ(cash.FindSound("cli"), nullptr) << "a prefix is not a match";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("No such sound or key"));
}

TEST_F(SoundTest, GetClipAddsTheExtensionItself) {
    Mp3("hit.mp3");
    auto& cash = Cash({"hit.mp3"});
    cash.Initialize();
    Frames(1);
    EXPECT_TRUE(AudioStreamCash::GetClip("hit"));
    // The extension is added even when the name already has one, so this looks for "hit.mp3.mp3".
    // Unlike FindSound, which logs an error and returns null, GetClip throws on a miss.
    EXPECT_THROW(AudioStreamCash::GetClip("hit.mp3"), engine::KeyNotFoundError);
}

TEST_F(SoundTest, LoadCashNamesListsTheFolderThenEachSubfolder) {
    Mp3("b.mp3");
    Mp3("a.mp3");
    Mp3("deep/c.mp3");
    Mp3("deep/deeper/d.mp3");
    Mp3("other/e.mp3");
    std::ofstream(root / "sounds" / "readme.txt") << "x";
    auto& cash = Cash({"stale.mp3"});
    cash.LoadCashNames();
    // The old list is replaced, not extended, so "stale.mp3" is gone. Names come without their
    // folder, "b" and "a" are sorted although they were created the other way round, and the text
    // file is skipped.
    EXPECT_EQ(cash._cashedClipNames,
              (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
}

TEST_F(SoundTest, MusicAskedBeforeTheCacheWaitsInRealTimeSteps) {
    Mp3("music.mp3");
    auto& cash = Cash({"music.mp3"});
    Facade(cash);
    engine.TimeScale(0);  // the game is stopped; the wait is in real time
    Sound::PlayMusic("music", true);
    Frames(1, 0.1);
    cash.Initialize();
    Frames(1, 0.05);  // the clip arrives, the 0.2 s have not passed
    EXPECT_TRUE(Played().empty());
    // The first two frames add up to 0.15 s, short of the 0.2 s step, so nothing plays although
    // the clip is loaded. This frame brings the total to 0.25 s and the music starts.
    Frames(1, 0.1);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "music");
    EXPECT_TRUE(Played()[0].loop);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundTest, MusicWithoutLoopPlaysOnceAndANewTuneReplacesAWaitingOne) {
    Mp3("a.mp3");
    Mp3("b.mp3");
    auto& cash = Cash({"a.mp3", "b.mp3"});
    Facade(cash);
    Sound::PlayMusic("a", true);
    Sound::PlayMusic("b", false);
    cash.Initialize();
    // Fifteen frames of 0.02 s make 0.3 s, enough for the waiting request to be tried again. Only
    // "b" plays, because the second call took the place of the first.
    Frames(15, 0.02);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "b");
    EXPECT_FALSE(Played()[0].loop);
}

TEST_F(SoundTest, EffectsPlayAtTheirVolumeUnlessItIsZero) {
    Mp3("hit.mp3");
    auto& cash = Cash({"hit.mp3"});
    Facade(cash);
    cash.Initialize();
    Frames(1);
    // Zero volume acts as the player's off switch: the effect is not played and the volume is left
    // at zero. Any effect that does play sets the source to 0.4, even when it stood at 1.
    sfx->volume(0);
    Sound::PlaySFX("hit");
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(sfx->volume(), 0);
    sfx->volume(1);
    Sound::PlaySFX("hit");
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "hit");
    EXPECT_FALSE(Played()[0].loop);
    EXPECT_FLOAT_EQ(Played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(sfx->volume(), 0.4f);
}

TEST_F(SoundTest, MutingKeepsTheMusicGoing) {
    Mp3("music.mp3");
    auto& cash = Cash({"music.mp3"});
    Facade(cash);
    cash.Initialize();
    Frames(1);
    Sound::PlayMusic("music", true);
    ASSERT_TRUE(music->isPlaying());
    Sound::EnableMusic(false);
    Frames(10);
    EXPECT_TRUE(music->isPlaying()) << "muted, not stopped";
    EXPECT_TRUE(music->mute());
    Sound::EnableMusic(true);
    EXPECT_FALSE(music->mute());
    // Unmuting lets the running playback be heard again. A second entry in the list would mean
    // that the tune had been restarted.
    EXPECT_EQ(Played().size(), 1u) << "not started again";
    Sound::EnableSound(false);
    EXPECT_TRUE(sfx->mute());
    // The two switches are independent: turning the effects off leaves the music source unmuted.
    EXPECT_FALSE(music->mute());
}

TEST_F(SoundTest, OneShotPlaysOverTheSourcesOwnPlayback) {
    Mp3("music.mp3");
    Mp3("hit.mp3");
    auto& cash = Cash({"music.mp3", "hit.mp3"});
    auto& sound = Facade(cash);
    cash.Initialize();
    Frames(1);
    sound._music->PlayClip(cash.FindSound("music"), AudioPlayer::PlayType::Simple);
    // Both clips go through the same player. The one-shot adds a second entry to the played list
    // while the source keeps its own playback.
    sound._music->PlayClip(cash.FindSound("hit"), AudioPlayer::PlayType::OneShot);
    EXPECT_TRUE(music->isPlaying()) << "the one-shot does not interrupt";
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[0].clip, "music");
    EXPECT_FALSE(Played()[0].loop);
    EXPECT_EQ(Played()[1].clip, "hit");
}

TEST_F(SoundTest, NoClipOrNoFacadePlaysNothingAndNeverFails) {
    auto& cash = Cash({});
    cash.Initialize();
    // The static calls must tolerate a missing Sound object, since any code may make them before
    // the scene has built one.
    Sound::PlaySFX("hit");  // no facade yet
    Sound::PlayMusic("music", true);
    Sound::EnableMusic(false);
    // With a facade but an empty cache, the call gets as far as the lookup, which logs the miss
    // and plays nothing.
    Facade(cash);
    engine::LogCapture log;
    Sound::PlaySFX("hit");
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(log.Contains("No such sound or key"));

    auto& bare = Make("Bare").AddComponent<AudioPlayer>();
    // A player without a source yields null and an error naming its object, not an exception.
    EXPECT_EQ(bare.audioSource(), nullptr);
    EXPECT_TRUE(log.Contains("no sound source on 'Bare'"));
}
