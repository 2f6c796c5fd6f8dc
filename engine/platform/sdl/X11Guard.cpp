/*
 * Replaces Xlib's two process-ending handlers: one records that the game's window is gone, the
 * other runs a last callback and exits. Install stores the callback and finds the Xlib setters at
 * run time in the library SDL has loaded. The state is global because Xlib passes its handlers no
 * pointer of the caller's.
 */
#include "engine/platform/sdl/X11Guard.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

#if !defined(__EMSCRIPTEN__) && __has_include(<X11/Xlib.h>) && __has_include(<dlfcn.h>)
#define PH_X11_GUARD 1
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace engine::x11 {
namespace {

// Set by OnError and not cleared by a later Install.
bool windowLost = false;

std::function<int()>& ConnectionLost() {
    static std::function<int()> hook;
    return hook;
}

#ifdef PH_X11_GUARD
unsigned long gameWindow = 0;  // its X id; 0 when unknown

int OnError(Display*, XErrorEvent* error) {
    // While the id is unknown, a bad window or drawable error about any resource counts as the
    // loss of the game's window.
    const bool aboutTheWindow = gameWindow == 0 || error->resourceid == gameWindow;
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && aboutTheWindow) {
        if (!windowLost)
            Log::Error("The game's window is gone (X error " + std::to_string(error->error_code) +
                       "); quitting.");
        windowLost = true;
        return 0;
    }
    // Said a few times; an error repeated every frame must not flood the log.
    static int told = 0;
    if (++told <= 5)
        Log::Error("X error " + std::to_string(error->error_code) + " on request " +
                   std::to_string(error->request_code) + "." + std::to_string(error->minor_code) +
                   (told == 5 ? "; going on, and not saying it again." : "; going on."));
    return 0;
}

int OnConnectionLost(Display*) {
    Log::Error("The connection to the display is lost; quitting.");
    // Stays 1 when there is no callback or it throws a std::exception.
    int status = 1;
    if (auto& hook = ConnectionLost()) {
        try {
            status = hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("Quitting after the display was lost failed: ") + e.what());
        }
    }
    // Returning would let Xlib end the process with its own status.
    std::fflush(nullptr);
    // Skips atexit handlers and static destructors, which might still use the dead connection; it
    // need not flush streams either, hence the explicit flush before it.
    std::_Exit(status);
}
#endif

}  // namespace

void Install(SDL_Window* window, std::function<int()> onConnectionLost) {
    ConnectionLost() = std::move(onConnectionLost);
#ifdef PH_X11_GUARD
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller's SDL version is filled in first.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        gameWindow = info.info.x11.window;
    // The library SDL opened: only looked up, never loaded a second time.
    void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // Null when libX11 is not loaded under this name; the handlers then stay as they were. A
    // successful lookup takes a reference, which dlclose gives back without unloading SDL's copy.
    if (!library) return;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    auto setError = reinterpret_cast<SetError>(::dlsym(library, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOError>(::dlsym(library, "XSetIOErrorHandler"));
    if (setError) setError(&OnError);
    if (setIOError) setIOError(&OnConnectionLost);
    ::dlclose(library);
#else
    (void)window;
#endif
}

bool WindowLost() {
    return windowLost;
}

}  // namespace engine::x11
