#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/sdl/X11Guard.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace engine {

// Keeps SDL's types out of the header. playArea is in renderer output pixels, and finger means
// something only while fingerDown is true.
struct SdlWindow::Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Rect playArea{0, 0, 0, 0};
    SDL_FingerID finger = 0;
    bool fingerDown = false;
};

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as absent.
        if (value && *value) return true;
    }
    return false;
}

SDL_Rect PlayAreaOf(int w, int h) {
    const float most = SdlWindow::kMaxAspect;
    int pw = w, ph = h;
    if (float(pw) > most * float(ph)) pw = int(most * float(ph));
    if (float(ph) > most * float(pw)) ph = int(most * float(pw));
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings) {
    // Checked before SDL starts, so a machine without a display gets null with no log line.
    if (!settings.fillHost && !HasDisplay()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Info(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    int width = settings.width, height = settings.height;
    SDL_Rect usable;
    if (!settings.fillHost && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        // Leave room for the title bar and keep the shape.
        const float k = std::min(
            {1.0f, float(usable.w) * 0.95f / float(width), float(usable.h) * 0.9f / float(height)});
        // With the default 540 by 960 and a usable area of 1280 by 720, k is 648 / 960 = 0.675,
        // giving about 364 by 648. k never exceeds 1, so a large display does not enlarge the
        // window.
        width = std::max(160, int(float(width) * k));
        height = std::max(160, int(float(height) * k));
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->native_ = std::make_unique<Native>();
    Native& n = *w->native_;
    // With high DPI allowed, the renderer output can have more pixels than the window has points;
    // toPlay in PumpEvents makes up the difference.
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (settings.fillHost ? SDL_WINDOW_ALLOW_HIGHDPI : Uint32(0));
    n.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!n.window) {
        Log::Info(std::string("No window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(n.window, 160, 160);
    n.renderer = SDL_CreateRenderer(n.window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the game still runs, drawn on the CPU.
    if (!n.renderer) n.renderer = SDL_CreateRenderer(n.window, -1, SDL_RENDERER_SOFTWARE);
    if (!n.renderer) {
        Log::Info(std::string("No renderer: ") + SDL_GetError());
        SDL_DestroyWindow(n.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->backend_ = std::make_unique<SdlRenderBackend>(n.renderer);
    // Needs the renderer, whose output size it reads; it gives Screen its size before the caller
    // gets the window.
    w->UpdatePlayArea();
    // No callback yet: until OnDisplayLost supplies one, a lost X connection ends the process with
    // status 1.
    x11::Install(n.window, nullptr);
    return w;
}

bool SdlWindow::ShowMessage(const std::string& title, const std::string& text) {
    if (!HasDisplay()) return false;
    // The X11 box draws its text in the character set of the C library's locale: "C" would
    // drop every letter outside ASCII.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                                    nullptr) == 0;
}

void SdlWindow::OnDisplayLost(std::function<int()> quit) {
    x11::Install(native_->window, std::move(quit));
}

SdlWindow::~SdlWindow() {
    x11::Install(native_ ? native_->window : nullptr, nullptr);  // the quit may not outlive it
    backend_.reset();  // its texture belongs to the renderer
    // A window already destroyed on the X server is left alone: destroying it again fails
    // after SDL has put back Xlib's own handler, which ends the process before its last save.
    if (native_ && !x11::WindowLost()) {
        if (native_->renderer) SDL_DestroyRenderer(native_->renderer);
        if (native_->window) SDL_DestroyWindow(native_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void SdlWindow::UpdatePlayArea() {
    Native& n = *native_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(n.renderer, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised: keep the last size
    n.playArea = PlayAreaOf(w, h);
    Screen::SetSize(n.playArea.w, n.playArea.h);
}

Vec2 SdlWindow::WindowToPlay(Vec2 window) const {
    const Native& n = *native_;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(n.window, &ww, &wh);
    SDL_GetRendererOutputSize(n.renderer, &ow, &oh);
    // The output may be larger than the window (HiDPI, a phone's pixel ratio).
    const float sx = ww > 0 ? float(ow) / float(ww) : 1, sy = wh > 0 ? float(oh) / float(wh) : 1;
    return {window.x * sx - float(n.playArea.x), window.y * sy - float(n.playArea.y)};
}

bool SdlWindow::PumpEvents(Engine& engine) {
    Native& n = *native_;
    PointerInput& pointer = PointerInput::Of(engine);
    auto toPlay = [&](float x, float y) { return WindowToPlay({x, y}); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closed_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdatePlayArea();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.SendFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine.SendFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimised_) engine.SendPause(true);
                        minimised_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimised_) engine.SendPause(false);
                        minimised_ = false;
                        UpdatePlayArea();
                        break;
                    default:
                        break;
                }
                break;
            // The mouse events SDL makes up from touches are skipped: the finger events
            // below carry the same presses.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.PointerDown(toPlay(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.PointerUp(toPlay(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointer.PointerMove(toPlay(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0)
                    pointer.Wheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y
                                                                                    : e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Only the first finger down is the pointer; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN && !n.fingerDown) {
                    n.fingerDown = true;
                    n.finger = e.tfinger.fingerId;
                } else if (!n.fingerDown || e.tfinger.fingerId != n.finger) {
                    break;
                }
                // Fingers come as shares of the window (the viewport is the whole output
                // between frames, see Draw), then take the mouse's way.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(n.window, &ww, &wh);
                const Vec2 at = toPlay(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                if (e.type == SDL_FINGERDOWN) pointer.PointerDown(at);
                if (e.type == SDL_FINGERMOTION) pointer.PointerMove(at);
                if (e.type == SDL_FINGERUP) {
                    pointer.PointerUp(at);
                    n.fingerDown = false;
                }
                break;
            }
            default:
                break;
        }
    }
    // The game lays itself out for the play area; a replay keeps its record's screen (the size
    // is not taken then) until it hands over to the player.
    if (n.playArea.w > 0 && (Screen::width() != n.playArea.w || Screen::height() != n.playArea.h))
        Screen::SetSize(n.playArea.w, n.playArea.h);
    // A window destroyed under the game (by another program, or its display going) is a
    // quit like a closed one.
    return !closed_ && !x11::WindowLost();
}

void SdlWindow::Draw(const DrawList& list, const GlyphAtlas* atlas) {
    Native& n = *native_;
    SDL_RenderSetViewport(n.renderer, nullptr);
    SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
    SDL_RenderClear(n.renderer);  // the bars beside the play area
    // A frame of another screen size (a replay's) is scaled to fit the play area.
    const float k = std::min(float(n.playArea.w) / float(std::max(1, Screen::width())),
                             float(n.playArea.h) / float(std::max(1, Screen::height())));
    if (k != 1.0f && k > 0) {
        const int w = int(float(Screen::width()) * k), h = int(float(Screen::height()) * k);
        SDL_RenderSetScale(n.renderer, k, k);
        // The viewport is given in the scaled units.
        const SDL_Rect view{int(float(n.playArea.x + (n.playArea.w - w) / 2) / k),
                            int(float(n.playArea.y + (n.playArea.h - h) / 2) / k), Screen::width(),
                            Screen::height()};
        SDL_RenderSetViewport(n.renderer, &view);
    } else {
        SDL_RenderSetViewport(n.renderer, &n.playArea);
    }
    backend_->Draw(list, atlas);
    // SDL measures finger positions against the viewport of the moment they arrive; left at
    // the play area, a touch beside the bars would land scaled and shifted.
    SDL_RenderSetScale(n.renderer, 1, 1);
    SDL_RenderSetViewport(n.renderer, nullptr);
}

// SDL does not promise the back buffer's content after this, so the next frame needs a full Draw.
void SdlWindow::Present() {
    SDL_RenderPresent(native_->renderer);
}

bool SdlWindow::WritePng(const std::filesystem::path& file) const {
    SDL_RenderSetViewport(native_->renderer, &native_->playArea);
    const bool written = backend_->WritePng(file);
    SDL_RenderSetViewport(native_->renderer, nullptr);
    return written;
}

}  // namespace engine
