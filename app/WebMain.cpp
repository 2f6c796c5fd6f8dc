// The web build's main(): the game in the page's canvas, its frames driven by the browser.
// The page's contract is in web/PAGE_API.md.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/WebRecording.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RealTimeSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Http.h"
#include "engine/platform/PageChannel.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "vorn/localization/Localization.h"
#include "vorn/yandexgames/PageChannelTransport.h"

namespace {

// The request the page waits for before it tells the portal that loading is over.
constexpr const char* kGameReady = "GameReady";
// The game cannot draw here (no WebGL): the page says so and tells the portal nothing.
constexpr const char* kNoGraphics = "NoGraphics";
// The game's language, for the page's own words and its <html lang>.
constexpr const char* kLanguage = "Language";
// Preloaded files (--preload-file) and the in-memory home of the player's other files.
constexpr const char* kAssets = "/assets";
constexpr const char* kFonts = "/assets/fonts";
constexpr const char* kDataDir = "/home/web_user/portal-horde";
constexpr const char* kPrefsKey = "portal-horde:prefs";

using Clock = std::chrono::steady_clock;

// Everything a frame needs; lives as long as the page.
struct WebGame {
    game::GameData data;
    engine::Engine engine;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlAudioBackend> audio;
    engine::FrameBuilder builder{engine::GlyphAtlas::Shared()};
    engine::DrawList list;
    Clock::time_point last = Clock::now();
    engine::RealTimeSteps steps;
    uint64_t frames = 0;
    bool paused = false;
    bool gameReadySent = false;
    std::unique_ptr<app::WebRecording> recording;

    static void TellLanguage() {
        std::string code = Vorn::LanguageName(Vorn::Localization::currentLanguage());
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        engine::page::Request(kLanguage, {code});
    }

    void SetPaused(bool p) {
        if (p == paused) return;
        paused = p;
        if (audio) audio->SetMuted(p);
        if (p) {
            engine.SendFocus(false);
            engine.SendPause(true);
            // A page that pauses may be going away: its record is stored now.
            if (recording) recording->Paused();
        } else {
            engine.SendPause(false);
            engine.SendFocus(true);
            last = Clock::now();  // the paused time does not count as a frame's time
        }
    }

    // The frames' own time in seconds, in all and by part: the game's step (and within it the
    // physics), its draw lists, the drawing calls (not the GPU's work, nor the browser's
    // between frames).
    struct FrameTimes {
        double all = 0, step = 0, physics = 0, lists = 0, drawing = 0;
        Clock::time_point physicsFrom;
    } times;

    // The physics steps at a fixed rate, as many in a frame as its length holds: a tool that
    // measures at a frame rate other than the player's needs its time apart.
    void TimePhysics() {
        engine.AddSystem(engine::FramePhase::Physics,
                         [this](const engine::FrameTime&) { times.physicsFrom = Clock::now(); });
        engine::PhysicsWorld::Of(engine);  // its step runs between the two
        engine.AddSystem(engine::FramePhase::Physics, [this](const engine::FrameTime&) {
            times.physics += SecondsSince(times.physicsFrom);
        });
    }

    static double SecondsSince(Clock::time_point& from) {
        const auto now = Clock::now();
        const double s = std::chrono::duration<double>(now - from).count();
        from = now;
        return s;
    }

    void Frame() {
        const Clock::time_point start = Clock::now();
        engine::page::DeliverHeld();
        engine::web::FollowPixelRatio();
        if (window) window->PumpEvents(engine);
        const auto now = Clock::now();
        // Real time, but a stall (a background tab) counts as a quarter second at most.
        const double delta = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        if (!paused) {
            Clock::time_point at = Clock::now();
            engine.Step(frames == 0 ? 1.0 / 60 : steps.Next(delta));
            times.step += SecondsSince(at);
            ++frames;
            if (window && engine.SceneStarted()) {
                builder.Build(engine, list);
                times.lists += SecondsSince(at);
                window->Draw(list, engine::GlyphAtlas::Shared());
                window->Present();
                times.drawing += SecondsSince(at);
            }
            if (window && !gameReadySent &&
                engine.ActiveScene().BuildIndex() == game::kGameSceneIndex &&
                !engine.PendingScene()) {
                gameReadySent = true;
                TellLanguage();
                engine::page::Request(kGameReady);
            }
        }
        engine::page::DeliverHeld();
        if (recording) recording->AfterFrame();
        times.all += std::chrono::duration<double>(Clock::now() - start).count();
    }
};

WebGame* theGame = nullptr;

// An object by name, or by a path from a named object down ("LeaderboardRows/Row/Name").
const engine::SceneObject* FindNamed(const char* path) {
    if (!theGame || !path) return nullptr;
    const std::string_view p(path);
    const size_t slash = p.find('/');
    const engine::SceneObject* o = theGame->engine.Find(p.substr(0, slash));
    return o && slash != std::string_view::npos ? o->Find(p.substr(slash + 1)) : o;
}

}  // namespace

// Where the game shows a named interface object, for tests and tools that press it like a
// player: "x y width height w h", the object's centre in the play area's pixels (top-left
// origin), the play area's size and the object's own size on screen; "" when no such object
// is showing (inactive, or on a canvas that is switched off, as a closed window's). Exported
// to the page.
extern "C" const char* vorn_page_locate(const char* objectName) {
    static std::string answer;
    answer.clear();
    const engine::SceneObject* o = FindNamed(objectName);
    const auto* rect =
        o && o->ActiveInHierarchy() ? o->GetComponent<engine::RectTransform>() : nullptr;
    const auto* canvas = rect ? o->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!rect || !canvas || !canvas->IsDrawn()) return answer.c_str();
    const engine::Vec2 c = engine::ScreenCenterOf(*rect);
    const engine::Rect r = rect->ScreenRect();
    char text[128];
    std::snprintf(text, sizeof text, "%.1f %.1f %d %d %.1f %.1f", double(c.x), double(c.y),
                  engine::Screen::width(), engine::Screen::height(), double(r.width),
                  double(r.height));
    answer = text;
    return answer.c_str();
}

// The text a named label shows, for tests and tools that read the game as a player does; ""
// when no such label is showing. Exported to the page.
extern "C" const char* vorn_page_text(const char* objectName) {
    static std::string answer;
    answer.clear();
    const engine::SceneObject* o = FindNamed(objectName);
    const auto* text = o && o->ActiveInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
    const auto* canvas = text ? o->GetComponentInParent<engine::Canvas>() : nullptr;
    if (text && text->Enabled() && canvas && canvas->IsDrawn()) answer = text->text();
    return answer.c_str();
}

// For tools that measure the game in a browser: "frames seconds units step lists drawing
// physics game", the frames run so far; their own time in seconds (the whole frame, not what
// the browser does between frames nor the GPU's work); the units in the battle; of the frames'
// time the game's step, its draw lists, its drawing calls, and the physics within the step;
// and the game seconds run. Exported to the page.
extern "C" const char* vorn_page_frame_stats() {
    static std::string answer;
    answer.clear();
    if (!theGame) return answer.c_str();
    const game::BattleManager* battle = game::BattleManager::Instance();
    const size_t units = battle ? battle->GetAllies().size() + battle->GetEnemies().size() : 0;
    const WebGame::FrameTimes& t = theGame->times;
    char text[200];
    std::snprintf(text, sizeof text, "%llu %.6f %zu %.6f %.6f %.6f %.6f %.6f",
                  static_cast<unsigned long long>(theGame->frames), t.all, units, t.step, t.lists,
                  t.drawing, t.physics, theGame->engine.Time().time);
    answer = text;
    return answer.c_str();
}

int main() {
    engine::web::ConnectPage();
    engine::SetAssetsDirectory(kAssets);
    engine::SetFontsDirectory(kFonts);
    engine::SetDataDirectory(kDataDir);
    static engine::SlotPrefsStore prefs(engine::web::LocalStorageSlot(kPrefsKey));
    engine::SetPrefs(&prefs);

    auto* web = new WebGame();  // kept for the page's life
    theGame = web;
    try {
        web->data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "portal-horde: the game's tables do not load: %s\n", e.what());
        return 1;
    }
    const uint64_t seed = uint64_t(Clock::now().time_since_epoch().count());
    engine::Random::Seed(seed);

    // With a portal the bridge is connected and the portal's services are chosen; without one
    // the game keeps its save in the browser's storage.
    const bool portal = engine::web::PageHasPortal();
    engine::Engine& engine = web->engine;
    engine.AddSystem(engine::FramePhase::Input,
                     [](const engine::FrameTime&) { engine::Http().Poll(); });
    web->TimePhysics();
    game::RunSettings settings;
    settings.data = &web->data;
    settings.alwaysRelease = true;
    settings.autoplay = engine::web::PageAsksForAutoplay();
#ifdef PH_WEB_TEST_VERSION
    settings.testVersion = true;
#endif
    // Every run is recorded, from before the page's first message.
    web->recording = std::make_unique<app::WebRecording>(prefs, seed, portal);
    web->recording->Start(engine, settings);
    if (portal) Vorn::YandexGames::ConnectPageChannel();
    engine::Log::Info(portal ? "Portal Horde: the page has a portal."
                             : "Portal Horde: no portal; saves stay in this browser.");

    game::RegisterScenes(engine, settings);
    Vorn::Localization::onChangeLanguage.Add(web, "page", [] { WebGame::TellLanguage(); });
    engine.LoadSceneNow(game::kBootSceneIndex);

    engine::WindowSettings windowSettings;
    windowSettings.fillHost = true;
    web->window = engine::SdlWindow::Open(windowSettings);
    if (!web->window) {
        engine::Log::Error("Portal Horde: the canvas cannot be drawn on.");
        engine::page::Request(kNoGraphics);
    }
    // The browser holds the sound back until the player's first gesture.
    web->audio = engine::SdlAudioBackend::Open();
    if (web->audio) engine::AudioBackend::Install(web->audio.get());

    engine::page::SetPauseHandler([web](bool paused) { web->SetPaused(paused); });
    engine::web::RunFrameLoop([web] { web->Frame(); });
}
