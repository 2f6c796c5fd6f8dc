// One frame of the shipped game scene with nobody playing: the interface's per-frame work (labels
// that fit their text, buy buttons that follow the balance, layouts, the camera) over a world
// whose enemies stand waiting. With the bot playing, the interface's searches by name and its
// presses come on top (BM_GameFrameBot, early in the game, before the battle grows). A full
// army's first wave on the field (45 orcs) with the frame's drawing built as the browser's
// frame builds it (BM_GameFrameArmy): what a phone's frame costs in the early fight.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/DrawList.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "vorn/core/FreshStart.h"
#include "vorn/saves/Saves.h"

namespace {

// A fresh game's prefs in memory and a clock that stands still, for the benchmark's life.
struct FreshGame {
    engine::MemoryPrefsStore prefs;
    engine::ManualClock clock{{2026, 12, 23, 10, 0, 0, 0}};
    game::GameData data;
    FreshGame() {
        Vorn::FreshStart();
        engine::SetPrefs(&prefs);
        engine::SetClock(&clock);
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
    }
    ~FreshGame() {
        engine::SetPrefs(nullptr);
        engine::SetClock(nullptr);
    }
};

// Boots the shipped game; false when its scene does not load.
bool Boot(engine::Engine& e, game::GameData& data, bool autoplay = false) {
    game::RunSettings settings;
    settings.data = &data;
    settings.autoplay = autoplay;
    settings.language = Vorn::Language::EN;
    game::RegisterScenes(e, settings);
    e.LoadSceneNow(game::kBootSceneIndex);
    for (int i = 0; i < 600 && !e.Find("UpgradesButton"); ++i) e.Step(1.0 / 60);
    return e.Find("UpgradesButton") != nullptr;
}

void TearDown(engine::Engine& e) {
    for (engine::Scene* scene : {&e.ActiveScene(), &e.PersistentScene()})
        for (auto* root : scene->Roots()) root->Destroy();
    e.Step(1.0 / 60);
}

void RunGameFrames(benchmark::State& state, bool autoplay) {
    FreshGame game;
    engine::Engine e;
    if (Boot(e, game.data, autoplay)) {
        for (int i = 0; i < 60; ++i) e.Step(1.0 / 60);
        for (auto _ : state) e.Step(1.0 / 60);
        state.SetItemsProcessed(state.iterations());
    } else {
        state.SkipWithError("the game scene did not load");
    }
    TearDown(e);
}

void BM_GameFrameIdle(benchmark::State& state) {
    RunGameFrames(state, false);
}

void BM_GameFrameBot(benchmark::State& state) {
    RunGameFrames(state, true);
}

void BM_GameFrameArmy(benchmark::State& state) {
    FreshGame game;
    {
        // A first game leaves fifteen orcs in each barrack.
        engine::Engine e;
        const bool booted = Boot(e, game.data);
        if (booted) {
            for (const char* key : {"orc_warrior", "orc_archer", "orc_brute"})
                Vorn::Saves::Int[key].Value(15);
            Vorn::Saves::Commit();
        }
        TearDown(e);
        if (!booted) return state.SkipWithError("the game scene did not load");
    }
    Vorn::FreshStart();
    engine::Engine e;
    if (!Boot(e, game.data)) {
        TearDown(e);
        return state.SkipWithError("the game scene did not load");
    }
    for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);
    e.Find("PortalButton")->GetComponent<engine::Button>()->Press();
    size_t orcs = 0;
    for (int i = 0; i < 60 * 30 && orcs < 45; ++i) {
        e.Step(1.0 / 60);
        orcs = game::BattleManager::Instance()->GetAllies().size();
    }
    engine::FrameBuilder builder(engine::GlyphAtlas::Shared());
    engine::DrawList list;
    for (auto _ : state) {
        e.Step(1.0 / 60);
        builder.Build(e, list);
    }
    state.counters["vertices"] = double(list.VertexCount());
    state.counters["batches"] = double(list.batches.size());
    state.counters["orcs"] = double(game::BattleManager::Instance()->GetAllies().size());
    state.counters["enemies"] = double(game::BattleManager::Instance()->GetEnemies().size());
    TearDown(e);
}

}  // namespace

BENCHMARK(BM_GameFrameIdle)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameBot)->Iterations(3600)->Unit(benchmark::kMicrosecond);
// Ten seconds of the fight: the next wave does not come in them.
BENCHMARK(BM_GameFrameArmy)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
