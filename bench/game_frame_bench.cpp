// One frame of the shipped game scene with nobody playing: the interface's per-frame work (labels
// that fit their text, buy buttons that follow the balance, layouts, the camera) over a world
// whose enemies stand waiting. With the bot playing, the interface's searches by name and its
// presses come on top (BM_GameFrameBot, early in the game, before the battle grows).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "vorn/core/FreshStart.h"

namespace {

void RunGameFrames(benchmark::State& state, bool autoplay) {
    Vorn::FreshStart();
    engine::MemoryPrefsStore prefs;
    engine::ManualClock clock({2026, 12, 23, 10, 0, 0, 0});
    engine::SetPrefs(&prefs);
    engine::SetClock(&clock);
    {
        game::GameData data;
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
        game::RunSettings settings;
        settings.data = &data;
        settings.autoplay = autoplay;
        settings.language = Vorn::Language::EN;
        engine::Engine e;
        game::RegisterScenes(e, settings);
        e.LoadSceneNow(game::kBootSceneIndex);
        for (int i = 0; i < 600 && !e.Find("UpgradesButton"); ++i) e.Step(1.0 / 60);
        if (!e.Find("UpgradesButton")) {
            state.SkipWithError("the game scene did not load");
        } else {
            for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);
            for (auto _ : state) e.Step(1.0 / 60);
            state.SetItemsProcessed(state.iterations());
        }
        for (engine::Scene* scene : {&e.ActiveScene(), &e.PersistentScene()})
            for (auto* root : scene->Roots()) root->Destroy();
        e.Step(1.0 / 60);
    }
    engine::SetPrefs(nullptr);
    engine::SetClock(nullptr);
}

void BM_GameFrameIdle(benchmark::State& state) {
    RunGameFrames(state, false);
}

void BM_GameFrameBot(benchmark::State& state) {
    RunGameFrames(state, true);
}

}  // namespace

BENCHMARK(BM_GameFrameIdle)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameBot)->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
