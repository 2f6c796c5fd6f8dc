// The battle's physics: 1,700 unit bodies (radius 0.15) in a crowd. 400 orcs walk into a grid
// of 1,300 enemies; most enemies stand idle with their colliders disabled and fall asleep, as
// in a battle where only the front stage fights. The _AllActive variant is the worst case:
// every collider enabled and every enemy charging back, so all 1,700 are awake and crowded.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec2;

constexpr int kAllyLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kAllies = 400;
constexpr float kRadius = 0.15f;
constexpr float kSpacing = 0.32f;  // enemy grid pitch: just apart
constexpr int kGridColumns = 26;   // 1,300 enemies in 50 rows
constexpr float kSpeed = 0.7f;

struct Battle {
    engine::Engine engine;
    std::vector<engine::Body2D*> allies;
    std::vector<engine::Body2D*> enemies;
    bool enemiesCharge = false;

    Battle(int total, int activeEnemies, bool charge) : enemiesCharge(charge) {
        engine.RegisterScene(0, {"Bench", [](engine::Engine&) {}});
        engine.LoadSceneNow(0);
        auto& stage = engine.CreateObject("stage");
        engine::BodySettings ally;
        ally.linearDamping = 2;
        ally.layer = kAllyLayer;
        engine::BodySettings enemy = ally;
        enemy.layer = kEnemyLayer;
        // Orcs in a block to the left of the grid.
        for (int i = 0; i < kAllies; ++i) {
            auto& o = engine.CreateObject("orc", &stage);
            o.Position({-3.0f - float(i % 20) * kSpacing, float(i / 20) * kSpacing});
            allies.push_back(&engine::AddCircleBody(o, ally, kRadius));
        }
        for (int i = 0; i < total - kAllies; ++i) {
            auto& o = engine.CreateObject("enemy", &stage);
            o.Position({float(i % kGridColumns) * kSpacing, float(i / kGridColumns) * kSpacing});
            auto& body = engine::AddCircleBody(o, enemy, kRadius);
            // The columns nearest the orcs are the ones fighting.
            if (i % kGridColumns >= activeEnemies / 50) body.GetCollider()->Enabled(false);
            enemies.push_back(&body);
        }
        // Let the idle ones fall asleep before measuring.
        for (int f = 0; f < 60; ++f) Frame();
    }

    // The chase: every orc re-aims at the grid each frame, as the move state does.
    void Frame() {
        for (auto* b : allies) {
            Vec2 to{4, b->Position().y};
            b->Velocity((to - b->Position()).Normalized() * kSpeed);
        }
        if (enemiesCharge)
            for (auto* b : enemies) {
                Vec2 to{-6, b->Position().y};
                b->Velocity((to - b->Position()).Normalized() * kSpeed);
            }
        engine.Step(1.0 / 60);
    }
};

void Run(benchmark::State& state, int activeEnemies, bool charge) {
    const int total = int(state.range(0));
    Battle battle(total, activeEnemies, charge);
    auto& world = engine::PhysicsWorld::Of(battle.engine);
    for (auto _ : state) battle.Frame();
    state.counters["awake"] = double(world.AwakeBodyCount());
    state.counters["bodies"] = double(world.BodyCount());
    state.SetItemsProcessed(state.iterations());
}

// The orcs' first contact: two columns of enemies fight, the rest are idle.
void BM_PhysicsStep(benchmark::State& state) {
    Run(state, 2 * 50, false);
}

void BM_PhysicsStep_AllActive(benchmark::State& state) {
    Run(state, int(state.range(0)) - kAllies, true);
}

// A fixed 15 s of battle, so every run measures the same approach and crush.
BENCHMARK(BM_PhysicsStep)->Arg(1700)->Iterations(900)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_AllActive)->Arg(1700)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
