#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Engine;
class GlyphAtlas;
class SdlRenderBackend;

struct WindowSettings {
    std::string title = "Portal Horde";
    // A phone held upright; shrunk to fit the display at the same shape.
    int width = 540;
    int height = 960;
    // The window is the page's canvas: it fills what the page gives it and follows that size
    // at the display's pixel density (the web build). No display check, no fitting.
    bool fillHost = false;
};

// The game's desktop window: SDL video and events, and an SDL renderer drawing the play area.
// The play area is the window's drawable area, narrowed (letterboxed) only beyond kMaxAspect
// either way, so a phone's screen is filled in both orientations; its size is the Screen size
// and pointer positions, of the mouse and of a finger alike, are measured in it.
class SdlWindow {
public:
    // Longest side over shortest side the play area takes (a 21:9 phone is 2.33).
    static constexpr float kMaxAspect = 2.5f;

    // Null when no window can be opened here: no display to show it on (neither DISPLAY nor
    // WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen), or SDL failing to start or to make one.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings = {});
    // A message in a box of its own, shown until the player closes it; false when none can be
    // shown here (no display).
    static bool ShowMessage(const std::string& title, const std::string& text);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles the pending events: mouse and first finger to the engine's pointer, size changes
    // to Screen, focus to SendFocus, minimise and restore to SendPause. False once the window
    // was asked to close or is gone.
    bool PumpEvents(Engine& engine);
    // What to do when the display's connection is lost: make the final commit and return the
    // process's exit status, which ends at once afterwards (nothing can be drawn again).
    // A window destroyed under the game ends PumpEvents instead, like a close.
    void OnDisplayLost(std::function<int()> quit);
    bool Minimised() const { return minimised_; }

    void Draw(const DrawList& list, const GlyphAtlas* atlas);
    void Present();
    // What the last Draw put in the play area.
    bool WritePng(const std::filesystem::path& file) const;
    // A point of the window (the unit of its size, not of its pixels) in the play area's
    // pixels: the one transform every pointer takes.
    Vec2 WindowToPlay(Vec2 window) const;

private:
    SdlWindow() = default;
    void UpdatePlayArea();

    struct Native;
    std::unique_ptr<Native> native_;
    std::unique_ptr<SdlRenderBackend> backend_;
    bool minimised_ = false;
    bool closed_ = false;
};

}  // namespace engine
