// What recording costs the autoplay hour, and how fast an hour's record plays back.
//
// BM_AutoplayHour/0 plays a game hour with the bot as the headless game does, nothing recorded;
// /1 the same hour recorded as every run is (the clocks and the store's flushes through the
// journal, the record written to a file as it goes). BM_ReplayHour plays that record back
// into a new game (no bot; its presses come from the record) and checks that it agrees.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FixedStepDriver.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/JournaledPrefs.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "engine/record/Player.h"
#include "engine/record/RecordFormat.h"
#include "engine/record/Recorder.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "vorn/core/FreshStart.h"
#include "vorn/saves/Saves.h"

namespace {

constexpr uint64_t kHourFrames = 60 * 60 * 60;
constexpr uint64_t kSeed = 1;

std::filesystem::path RecordFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("record_bench-" + std::to_string(getpid()) + ".record");
    return file;
}

// One game of the shipped scenes, from a fresh boot.
struct Game {
    game::GameData data;
    engine::MemoryPrefsStore store;
    // The same start for the recorded game and its replay (a record's header holds it).
    engine::ManualClock start{{2026, 12, 23, 10, 0, 0, 0}};
    std::unique_ptr<engine::JournaledPrefs> journaled;
    std::unique_ptr<engine::FrameClock> clock;
    std::unique_ptr<engine::Engine> e;

    Game(bool journal, bool replaying) {
        Vorn::FreshStart();
        engine::Screen::SetSize(720, 1280);
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
        if (journal) {
            journaled = std::make_unique<engine::JournaledPrefs>(store);
            clock = std::make_unique<engine::FrameClock>(start);
            engine::SetPrefs(journaled.get());
            engine::SetClock(clock.get());
        } else {
            engine::SetPrefs(&store);
            engine::SetClock(&start);
        }
        engine::SetFrameSteadySeconds(0);
        engine::Random::Seed(kSeed);
        e = std::make_unique<engine::Engine>();
        settings.data = &data;
        settings.autoplay = true;
        settings.replaying = replaying;
    }
    void Boot() {
        game::RegisterScenes(*e, settings);
        e->LoadSceneNow(game::kBootSceneIndex);
    }
    ~Game() {
        for (engine::Scene* scene : {&e->ActiveScene(), &e->PersistentScene()})
            for (auto* root : scene->Roots()) root->Destroy();
        e->Step(1.0 / 60);
        e.reset();
        engine::SetPrefs(nullptr);
        engine::SetClock(nullptr);
    }
    game::RunSettings settings;
};

// The headless game's hour: fixed steps, the autosave counted on the steady clock.
void PlayHour(engine::Engine& e) {
    Vorn::Autosave::CountOnSteadyClock(true);
    engine::FixedStepDriver(e).StepFrames(kHourFrames);
    Vorn::Autosave::CountOnSteadyClock(false);
}

void BM_AutoplayHour(benchmark::State& state) {
    const bool recorded = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(recorded, false);
        std::unique_ptr<engine::FileRecordSink> sink;
        std::unique_ptr<engine::Recorder> recorder;
        if (recorded) {
            sink = engine::FileRecordSink::Create(RecordFile());
            recorder = std::make_unique<engine::Recorder>(
                *game.e, *sink, engine::record::MagicLine() + "seed\t1\n", 120);
        }
        state.ResumeTiming();
        game.Boot();
        PlayHour(*game.e);
        if (recorder) recorder->End();
        state.PauseTiming();
        recorder.reset();
        sink.reset();
        state.ResumeTiming();
    }
    if (recorded)
        state.counters["record_kb"] = double(std::filesystem::file_size(RecordFile())) / 1024;
}

void BM_ReplayHour(benchmark::State& state) {
    std::ifstream in(RecordFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) {
        state.SkipWithError("no record: run BM_AutoplayHour/1 first");
        return;
    }
    const auto record = engine::record::Parse(text.str());
    for (auto _ : state) {
        state.PauseTiming();
        Game game(true, true);
        state.ResumeTiming();
        engine::Player player(*game.e, record);
        game.Boot();
        engine::FixedStepDriver(*game.e).StepFrames(player.Frames());
        player.Finish();
        if (!player.Parted().empty()) state.SkipWithError(player.Parted().c_str());
    }
}

}  // namespace

BENCHMARK(BM_AutoplayHour)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_ReplayHour)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ec;
    std::filesystem::remove(RecordFile(), ec);
    benchmark::Shutdown();
}
