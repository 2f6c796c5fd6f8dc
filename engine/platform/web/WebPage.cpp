/*
 * Carries calls both ways between the game and the web page, and runs the game's frames there.
 * Requests go out through the sender that ConnectPage installs; the page's messages enter by the
 * exported C functions, which pass them to the engine's page channel. Exceptions are caught and
 * logged where JavaScript enters C++, so one failed message or frame doesn't stop the next.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PageChannel.h"
#include "engine/platform/web/WebPlatform.h"

// The page's side of the requests: VornPage.request(name, [args...]). A page without VornPage,
// or one that throws, loses the request and nothing else.
// clang-format off
EM_JS(void, ph_page_request, (const char* name, const char* const* args, int count), {
    var list = [];
    for (var i = 0; i < count; ++i) list.push(UTF8ToString(HEAP32[(args >> 2) + i]));
    try {
        if (typeof window !== 'undefined' && window.VornPage &&
            typeof window.VornPage.request === 'function')
            window.VornPage.request(UTF8ToString(name), list);
    } catch (e) {
        console.warn('VornPage.request failed: ' + e);
    }
});

// Needs the boolean true: a missing VornPage, or a portal of 1, gives 0.
EM_JS(int, ph_page_has_portal, (), {
    return (typeof window !== 'undefined' && window.VornPage && window.VornPage.portal === true)
               ? 1 : 0;
});

EM_JS(int, ph_page_asks_autoplay, (), {
    return (typeof window !== 'undefined' && window.VornPage && window.VornPage.autoplay === true)
               ? 1 : 0;
});

// The first call only records the ratio. A later call that finds it changed, say from 1 to 2,
// sends a resize event so that listeners measure again. Changes are noticed only when this is
// called, so it has to be called repeatedly.
EM_JS(void, ph_follow_pixel_ratio, (), {
    if (typeof window === 'undefined') return;
    var ratio = window.devicePixelRatio || 1;
    if (Module.vornPixelRatio === ratio) return;
    var first = Module.vornPixelRatio === undefined;
    Module.vornPixelRatio = ratio;
    if (!first) window.dispatchEvent(new Event('resize'));
});

// 1 means the call was made, not that a tab opened: with noopener, window.open returns null either
// way.
EM_JS(int, ph_open_in_new_tab, (const char* url), {
    if (typeof window === 'undefined') return 0;
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
});

extern "C" {

// What the page calls (exported). A message never throws back into the page.
EMSCRIPTEN_KEEPALIVE int vorn_page_receive(const char* objectName, const char* handlerName,
                                           const char* argument) {
    try {
        // Null arguments become empty strings, since a C++ string can't be built from null. An
        // exception ends in the 0 below, the same answer as a Deliver that returns false.
        return engine::page::Deliver(objectName ? objectName : "", handlerName ? handlerName : "",
                                     argument ? argument : "")
                   ? 1
                   : 0;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Page message failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Page message failed.");
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE void vorn_page_set_paused(int paused) {
    try {
        engine::page::SetPaused(paused != 0);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Pausing failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Pausing failed.");
    }
}
}

namespace engine::web {

void ConnectPage() {
    page::SetSender([](std::string_view name, const std::vector<std::string>& args) {
        // These pointers borrow from args and hold only during this call, which is enough:
        // ph_page_request copies each into a JavaScript string before it calls the page.
        std::vector<const char*> pointers;
        pointers.reserve(args.size());
        for (const auto& a : args) pointers.push_back(a.c_str());
        const std::string n(name);
        ph_page_request(n.c_str(), pointers.data(), int(pointers.size()));
    });
    // clang-format on
}

bool PageHasPortal() {
    return ph_page_has_portal() != 0;
}

bool PageAsksForAutoplay() {
    return ph_page_asks_autoplay() != 0;
}

void FollowPixelRatio() {
    ph_follow_pixel_ratio();
}

}  // namespace engine::web

namespace engine {

bool SystemOpenUrl(std::string_view url) {
    return ph_open_in_new_tab(std::string(url).c_str()) != 0;
}

}  // namespace engine

namespace engine::web {

namespace {

void RunOneFrame(void* arg) {
    auto* frame = static_cast<std::function<void()>*>(arg);
    try {
        (*frame)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame failed: ") + e.what());
    } catch (...) {
        Log::Error("Frame failed.");
    }
}

}  // namespace

void RunFrameLoop(std::function<void()> frame) {
    // Lives as long as the page; the loop never ends.
    auto* kept = new std::function<void()>(std::move(frame));
    // Rate 0 ties frames to the browser's requestAnimationFrame. The final 1 makes the call leave
    // by a JavaScript exception instead of returning, so code after RunFrameLoop in the caller
    // doesn't run.
    emscripten_set_main_loop_arg(&RunOneFrame, kept, 0, 1);
    __builtin_unreachable();
}

}  // namespace engine::web
