// One frame of the engine with a crowded scene: 10,000 objects (each with a component that
// moves it every frame) and 1,000 running routines.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

struct Drifter : engine::Component {
    void OnFrame() override {
        auto& o = Object();
        o.LocalPosition(o.LocalPosition() + engine::Vec2{0.001f, 0});
    }
};

struct Host : engine::Component {};

engine::Routine Ticker(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

engine::Routine Waiter(int& counter) {
    for (;;) {
        co_await engine::WaitSeconds(0.25);
        ++counter;
    }
}

void BM_Frame(benchmark::State& state) {
    const int objects = int(state.range(0));
    const int routines = int(state.range(1));
    engine::Engine e;
    e.RegisterScene(0, {"Bench", [](engine::Engine&) {}});
    e.LoadSceneNow(0);
    // A hundred parents with a hundred children each, as stages hold their units.
    for (int p = 0; p < objects / 100; ++p) {
        auto& parent = e.CreateObject("stage");
        for (int c = 0; c < 100; ++c) e.CreateObject("unit", &parent).AddComponent<Drifter>();
    }
    int counter = 0;
    auto& host = e.CreateObject("host").AddComponent<Host>();
    for (int r = 0; r < routines; ++r) host.StartRoutine(r % 2 ? Ticker(counter) : Waiter(counter));
    e.Step(1.0 / 60);
    for (auto _ : state) e.Step(1.0 / 60);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
