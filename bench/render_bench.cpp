// Drawing a battle frame: 1,700 units from the game's templates on screen and an interface
// like the game's, built into draw batches (the null backend) and drawn with SDL's software
// renderer offscreen at 720 x 1280.
#include <benchmark/benchmark.h>

#include <string>

#include "BattleScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Owns what the three benchmarks share: a battle, a camera framing it and an interface. The
// constructor does the slow setup once, so the timed loops only draw. Nothing steps the engine
// after construction, so each loop draws the same moment of the battle again and again.
struct RenderScene {
    explicit RenderScene(int units) : battle(1, units - 130) {
        engine::Screen::SetSize(720, 1280);
        auto& e = battle.engine;
        // The orcs stand left of the stage until they march: frame both.
        auto& cam = e.CreateObject("Main Camera");
        cam.LocalPosition({1.2f, 2.76f});
        camera = &cam.AddComponent<engine::Camera>(6.4f);
        // The main camera is a static setting that outlives this object, so the destructor has to
        // clear it.
        engine::Camera::main(camera);
        BuildInterface(e);
        // The interface exists before this half second runs, so it is stepped together with the
        // units. The skeletons are collected afterwards, from the first root's subtree only: one
        // added later or elsewhere would keep its old pose through Invalidate.
        battle.Run(0.5);  // everyone posed mid-stride
        skeletons =
            e.ActiveScene().Roots().front()->GetComponentsInChildren<engine::SkeletonAnimation>();
    }
    // The body runs before the members are destroyed, so the static pointer is cleared while the
    // camera still exists.
    ~RenderScene() { engine::Camera::main(nullptr); }

    void BuildInterface(engine::Engine& e) {
        auto& canvasObject = e.CreateObject("Canvas");
        engine::RectTransform::Of(canvasObject);
        canvasObject.AddComponent<engine::Canvas>();
        // Makes a child of `parent`, places it and returns the scene object itself, so that a
        // component can be chained on or the object used as the parent of further elements.
        auto rect = [&](const char* name, engine::SceneObject& parent, engine::Vec2 at,
                        engine::Vec2 size) -> engine::SceneObject& {
            auto& r = engine::RectTransform::Of(e.CreateObject(name, &parent));
            r.anchoredPosition(at);
            r.sizeDelta(size);
            return r.Object();
        };
        rect("Ground", canvasObject, {0, -700}, {1080, 560})
            .AddComponent<engine::Image>(engine::Sprite{"ground_panel"});
        auto& money = rect("Money", canvasObject, {-300, 880}, {420, 110});
        money.AddComponent<engine::Image>(engine::Sprite{"panel_dark"});
        rect("Coin", money, {-150, 0}, {80, 80})
            .AddComponent<engine::Image>(engine::Sprite{"coin"});
        rect("Amount", money, {40, 0}, {260, 90}).AddComponent<engine::Text>("12,345");
        const char* barracks[] = {"barrack_warrior", "barrack_archer", "barrack_brute"};
        for (int i = 0; i < 3; ++i) {
            // Three columns around the centre: x is -360, 0 and 360 for i = 0, 1 and 2.
            const float x = -360.0f + 360.0f * float(i);
            rect("Name", canvasObject, {x, -520}, {340, 70})
                .AddComponent<engine::Text>("Orc Warrior");
            rect("Barrack", canvasObject, {x, -650}, {240, 240})
                .AddComponent<engine::Image>(engine::Sprite{barracks[i]});
            auto& button = rect("Buy", canvasObject, {x, -850}, {300, 130});
            button.AddComponent<engine::Image>(engine::Sprite{"button_green"});
            rect("Count", button, {0, 25}, {280, 60}).AddComponent<engine::Text>("3/15");
            rect("Price", button, {20, -25}, {200, 60}).AddComponent<engine::Text>("280");
        }
        rect("Portal", canvasObject, {0, -280}, {300, 390})
            .AddComponent<engine::Image>(engine::Sprite{"portal_forest_open"});
        // Cyrillic and Turkish letters make the text path handle glyphs outside ASCII as well.
        rect("Hint", canvasObject, {0, 400}, {900, 100})
            .AddComponent<engine::Text>("Реклама скоро · Reklam arası yakında");
    }

    // A frame's animation moved every skeleton: each is posed again when drawn.
    void Invalidate() {
        for (auto* s : skeletons) s->Invalidate();
    }

    // Declared first, so it is built before and destroyed after the pointers below, which refer to
    // objects in its engine.
    bench::BattleScene battle;
    engine::Camera* camera = nullptr;
    std::vector<engine::SkeletonAnimation*> skeletons;
};

void BM_BuildFrame(benchmark::State& state) {
    RenderScene scene(int(state.range(0)));
    engine::NullRenderBackend backend(engine::GlyphAtlas::Shared());
    // One frame before timing takes the first-use work, such as growing buffers, out of the
    // measurement.
    backend.Render(scene.battle.engine);
    for (auto _ : state) {
        scene.Invalidate();
        benchmark::DoNotOptimize(backend.Render(scene.battle.engine).positions.data());
    }
    // Read after the loop, these describe the last frame only. That is enough, since the scene
    // stands still between iterations.
    state.counters["drawn"] = double(backend.Builder().RenderersDrawn());
    state.counters["triangles"] = double(backend.LastFrame().TriangleCount());
    state.counters["vertices"] = double(backend.LastFrame().VertexCount());
    state.counters["batches"] = double(backend.LastFrame().batches.size());
}

// The same with the poses of the last frame kept: what the drawing costs beyond the posing.
void BM_BuildFrameKeptPoses(benchmark::State& state) {
    RenderScene scene(int(state.range(0)));
    engine::NullRenderBackend backend(engine::GlyphAtlas::Shared());
    // This frame does the posing. The loop then leaves out Invalidate, the one difference from
    // BM_BuildFrame, so subtracting the two times gives the cost of posing.
    backend.Render(scene.battle.engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.Render(scene.battle.engine).positions.data());
}

// Times building the batches and rasterising them together. There is no frame before the loop, so
// the first iteration also carries the first-use costs.
void BM_SoftwareFrame(benchmark::State& state) {
    RenderScene scene(int(state.range(0)));
    auto* atlas = engine::GlyphAtlas::Shared();
    engine::NullRenderBackend builder(atlas);
    auto sdl = engine::SdlRenderBackend::CreateOffscreen(720, 1280);
    if (!sdl) {
        // SkipWithError only marks the run as failed; the return is what keeps the null backend
        // from being used below.
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        scene.Invalidate();
        sdl->Draw(builder.Render(scene.battle.engine), atlas);
    }
    // Writes the last frame drawn, outside the timed loop, for checking by eye. Repetitions share
    // the one path, so a later one replaces the image of an earlier one.
    if (const char* out = std::getenv("PH_RENDER_BENCH_PNG")) sdl->WritePng(out);
}

}  // namespace

BENCHMARK(BM_BuildFrame)
    ->Arg(1700)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildFrameKeptPoses)
    ->Arg(1700)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The argument reaches the scene as state.range(0). With aggregates only, the report shows figures
// such as mean and median over the repetitions, not the single runs.
BENCHMARK(BM_SoftwareFrame)
    ->Arg(1700)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
