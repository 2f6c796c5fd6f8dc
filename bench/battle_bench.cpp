// The battle's speed: one frame of a crowded fight, and target choice with and without the
// spatial index, over the same positions and queries.
#include <benchmark/benchmark.h>

#include <limits>

#include "BattleScene.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/LiteralTargetSearch.h"

namespace {

// 1,700 units: ten stages of 130 enemies and 400 orcs; 3,400 and 6,800: twice and four times
// both, on two and four fronts of ten stages each. BM_BattleFrameOneFront puts all the orcs in the
// one spawn area instead: twice as dense a crowd, for comparison.
void Battle(benchmark::State& state, int fronts) {
    const int units = int(state.range(0));
    const int stages = units / 170;
    bench::BattleScene scene(stages, units - stages * 130, fronts);
    scene.Run(10);
    for (auto _ : state) scene.engine.Step(1.0 / 60);
    state.counters["allies"] = double(scene.registry->GetAllies().size());
    state.counters["enemies"] = double(scene.registry->GetEnemies().size());
    state.counters["contacts"] = double(engine::PhysicsWorld::Of(scene.engine).ContactCount());
    state.counters["awake"] = double(engine::PhysicsWorld::Of(scene.engine).AwakeBodyCount());
}

void BM_BattleFrame(benchmark::State& state) {
    Battle(state, int(state.range(0) / 1700));
}
void BM_BattleFrameOneFront(benchmark::State& state) {
    Battle(state, 1);
}

// The late game: the bot's whole army (510 orcs) on the last enemies of a stage in a late
// cycle, so tough that the fight lasts. Nearly every orc chases, pushed in a crowd that cannot
// reach its target; the stages ahead wait asleep.
void BM_BattleFrameLate(benchmark::State& state) {
    bench::Stages how;
    how.awake = 1;
    how.firstStageLeft = int(state.range(0));
    how.scale = {300, 1, 1};
    bench::BattleScene scene(10, 510, 1, how);
    scene.Run(20);
    for (auto _ : state) scene.engine.Step(1.0 / 60);
    int chasing = 0;
    for (game::Unit* u : scene.registry->GetAllies())
        chasing += u->currentState == u->moveState.get();
    state.counters["allies"] = double(scene.registry->GetAllies().size());
    state.counters["chasing"] = double(chasing);
    state.counters["enemies"] = double(scene.registry->GetEnemies().size());
    state.counters["contacts"] = double(engine::PhysicsWorld::Of(scene.engine).ContactCount());
    state.counters["awake"] = double(engine::PhysicsWorld::Of(scene.engine).AwakeBodyCount());
}

template <bool Indexed>
void FindTargets(benchmark::State& state) {
    bench::BattleScene scene(10, 400);
    scene.Run(10);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<game::Unit*> searchers(scene.registry->GetAllies().begin(),
                                       scene.registry->GetAllies().end());
    for (auto _ : state) {
        for (game::Unit* u : searchers) {
            if constexpr (Indexed)
                benchmark::DoNotOptimize(u->FindTarget(inf));
            else
                benchmark::DoNotOptimize(game::FindTargetLiteral(*u, inf, *scene.registry));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(searchers.size()));
}

// The look-ahead of every orc towards its target, through the index and by the physics ray.
template <bool Indexed>
void LookAheads(benchmark::State& state) {
    bench::BattleScene scene(10, 400);
    scene.Run(10);
    struct Probe {
        game::Unit* unit;
        engine::Vec2 heading;
    };
    std::vector<Probe> probes;
    for (game::Unit* u : scene.registry->GetAllies())
        if (game::Unit* target = u->CurrentTarget.Get())
            probes.push_back({u, target->WorldPosition() - u->WorldPosition()});
    for (auto _ : state) {
        for (const Probe& p : probes) {
            if constexpr (Indexed)
                benchmark::DoNotOptimize(p.unit->FriendAhead(p.heading));
            else
                benchmark::DoNotOptimize(game::FriendAheadByRay(*p.unit, p.heading));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(probes.size()));
}

void BM_LookAheadIndexed(benchmark::State& state) {
    LookAheads<true>(state);
}
void BM_LookAheadByRay(benchmark::State& state) {
    LookAheads<false>(state);
}

void BM_FindTargetIndexed(benchmark::State& state) {
    FindTargets<true>(state);
}
void BM_FindTargetLiteral(benchmark::State& state) {
    FindTargets<false>(state);
}

}  // namespace

BENCHMARK(BM_BattleFrame)
    ->Arg(1700)
    ->Arg(3400)
    ->Arg(6800)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BattleFrameOneFront)
    ->Arg(3400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BattleFrameLate)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FindTargetIndexed)->Arg(1700)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTargetLiteral)->Arg(1700)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAheadIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAheadByRay)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
