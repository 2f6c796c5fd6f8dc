#include <cstdio>

#include "app/Drivers.h"
#include "engine/core/FixedStepDriver.h"
#include "engine/input/Screen.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/text/GlyphAtlas.h"
#include "vorn/saves/Saves.h"

namespace app {

uint64_t RunHeadless(engine::Engine& engine, const Options& options, DriverReport& report) {
    // The interface lays itself out for the screen, so the whole run sees the size asked for.
    const auto [width, height] = options.size.value_or(std::pair<int, int>{720, 1280});
    engine::Screen::SetSize(width, height);
    engine::FixedStepDriver driver(engine);
    // Saves are committed by the wall clock here, not by the simulated seconds.
    Vorn::Autosave::CountOnSteadyClock(true);
    const uint64_t frames = driver.Run({options.frames, options.seconds});
    Vorn::Autosave::CountOnSteadyClock(false);
    if (options.screenshot) {
        // A replay keeps its record's screen, whatever was asked.
        report.screenshotFailed = !engine::WriteOffscreenScreenshot(
            engine, *options.screenshot, engine::Screen::width(), engine::Screen::height());
        if (report.screenshotFailed)
            std::fprintf(stderr, "portal-horde: no screenshot written to '%s'\n",
                         options.screenshot->c_str());
    } else {
        // Frames are not drawn here; the last one is still built, so every headless run goes
        // through the drawing code once.
        engine::NullRenderBackend(engine::GlyphAtlas::Shared()).Render(engine);
    }
    return frames;
}

}  // namespace app
