/*
 * Runs the engine in an SDL window in real time and shows message boxes. Each pass of the loop
 * pumps events, checks the stop conditions, steps the engine once, draws if there is something to
 * show, then sleeps out the rest of the frame. A screenshot, if asked for, is taken after the
 * loop, and the frame count is returned.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <tuple>

#include "app/Drivers.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/RealTimeSteps.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/DrawList.h"
#include "engine/text/GlyphAtlas.h"

namespace app {

bool ShowMessageBox(const std::string& text) {
    return engine::SdlWindow::ShowMessage(engine::WindowSettings{}.title, text);
}

std::optional<uint64_t> RunWindowed(engine::Engine& engine, const Options& options,
                                    DriverReport& report) {
    engine::WindowSettings windowSettings;
    if (options.size) std::tie(windowSettings.width, windowSettings.height) = *options.size;
    auto window = engine::SdlWindow::Open(windowSettings);
    // An empty result means that no window opened; a run that stops before its first step returns
    // 0 instead.
    if (!window) return std::nullopt;
    if (report.quitNow) window->OnDisplayLost(report.quitNow);
    // Sound where there is a device; the silent backend stays otherwise.
    auto audio = engine::SdlAudioBackend::Open();
    engine::AudioBackend* previousAudio = &engine::AudioBackend::Current();
    if (audio) engine::AudioBackend::Install(audio.get());

    engine::GlyphAtlas* atlas = engine::GlyphAtlas::Shared();
    engine::FrameBuilder builder(atlas);
    engine::DrawList list;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    engine::RealTimeSteps steps;
    uint64_t frames = 0;
    for (;;) {
        if (!window->PumpEvents(engine) || engine.QuitRequested()) break;
        // Checked before the step, so a limit of 3 gives exactly three steps and a limit of 0
        // gives none.
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine.Time().time >= *options.seconds) break;

        const auto start = Clock::now();
        // Real time, but a stall (a debugger, a dragged window) counts as a quarter second.
        const double delta = std::min(std::chrono::duration<double>(start - last).count(), 0.25);
        last = start;
        // The first step has no earlier frame to measure from, so it takes a fixed 1/60 s and
        // leaves `steps` untouched.
        engine.Step(frames == 0 ? 1.0 / 60 : steps.Next(delta));
        ++frames;
        if (!window->Minimised() && engine.SceneStarted()) {
            builder.Build(engine, list);
            window->Draw(list, atlas);
            window->Present();
        }

        const int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
        // Counted from the frame's start, so work uses up part of the wait: at 50 fps, 8 ms of
        // work leaves 12 ms of sleep, and a frame over 20 ms doesn't sleep.
        const auto next = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(next);
    }

    if (options.screenshot) {
        // Built afresh because the loop may have skipped drawing, as when minimised.
        builder.Build(engine, list);
        window->Draw(list, atlas);
        report.screenshotFailed = !window->WritePng(*options.screenshot);
        if (report.screenshotFailed)
            std::fprintf(stderr, "portal-horde: no screenshot written to '%s'\n",
                         options.screenshot->c_str());
    }
    // Must come before `audio` is destroyed on return, or the installed pointer would dangle.
    engine::AudioBackend::Install(previousAudio == audio.get() ? nullptr : previousAudio);
    return frames;
}

}  // namespace app
