/*
 * Puts a journaled store and a frame clock in the game's way and records the run that follows. The
 * constructor installs both, Start writes the header from the state at that moment, and AfterFrame
 * and Paused then pass the growing text on to browser storage. The order matters: construct,
 * Start, then load the scenes, so that the header holds what the game began with. The exported
 * functions at the end reach the recording and the engine through globals, as the page has no
 * object to call.
 */
#include "app/WebRecording.h"

#include "app/Options.h"
#include "app/RecordStart.h"
#include "engine/core/BuildVersion.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Locale.h"
#include "engine/platform/web/WebPlatform.h"
#include "game/stats/RunStats.h"

namespace app {
namespace {

WebRecording* current = nullptr;
// Frames between two state checks, as on the desktop.
constexpr uint64_t kHashEvery = 120;

}  // namespace

// The engine keeps pointers to these two members, so the object must live as long as the game uses
// its store or clock.
WebRecording::WebRecording(engine::PrefsStore& prefs, uint64_t seed, bool portal)
    : prefs_(prefs), clock_(engine::GetClock()), seed_(seed), portal_(portal) {
    engine::SetPrefs(&prefs_);
    engine::SetClock(&clock_);
    engine::SetFrameSteadySeconds(0);
    current = this;
}

WebRecording::~WebRecording() {
    if (current == this) current = nullptr;
}

void WebRecording::Start(engine::Engine& engine, game::RunSettings& settings) {
    engine_ = &engine;
    // Goes through `current` and captures nothing, so a call after the recording is destroyed does
    // nothing.
    settings.downloadRecord = [] {
        if (current) current->Download();
    };
    RecordStart start;
    start.build = engine::BuildVersion();
    start.platform = engine::BuildPlatform();
    start.seed = seed_;
    // Read from the installed clock, so that the header holds the time the game itself is given.
    start.clock = clock_.UtcNow();
    start.utcOffset = engine::GetTimeZone().OffsetSeconds(start.clock);
    start.screenWidth = engine::Screen::width();
    start.screenHeight = engine::Screen::height();
    start.systemLanguage = engine::SystemLanguageCode();
    start.settings = settings;
    start.portal = portal_;
    start.hashEvery = kHashEvery;
    start.prefs = prefs_.Snapshot();
    // The interval must be the one in the header. `recorder_` is declared after `records_`, so it
    // is destroyed first, while the sink it writes to still exists.
    recorder_ =
        std::make_unique<engine::Recorder>(engine, records_, start.HeaderText(), kHashEvery);
}

// `engine_` is null until Start, and until then nothing is stored.
void WebRecording::AfterFrame() {
    if (engine_) records_.StoreNowAndThen(*engine_, engine::SteadySeconds());
}

void WebRecording::Paused() {
    if (engine_) records_.Store(*engine_);
}

std::string WebRecording::Text() const {
    return engine_ ? records_.Text(*engine_) : "";
}

void WebRecording::Download() const {
    const std::string name = "portal-horde-run-" + std::to_string(records_.Number()) + ".record";
    if (!engine::web::DownloadText(name, Text()))
        engine::Log::Error("The game's record could not be handed to the browser.");
}

}  // namespace app

// The current run's record, ended where the game stands, and the summary a desktop run writes
// at its end (for tests and tools that compare a replay with the page's game). Exported.
extern "C" const char* vorn_page_record() {
    // Static, so that the returned pointer stays valid after the call; the next call overwrites
    // it.
    static std::string text;
    text = app::current ? app::current->Text() : "";
    return text.c_str();
}

extern "C" const char* vorn_page_summary() {
    static std::string text;
    text.clear();
    if (!engine::Engine::HasCurrent()) return text.c_str();
    const engine::Engine& engine = engine::Engine::Current();
    app::RunSummary summary;
    summary.frames = engine.Time().frameCount;
    summary.gameSeconds = engine.Time().time;
    summary.wallSeconds = engine.Time().unscaledTime;
    if (game::RunStats::instance) summary.fields = game::RunStats::instance->SummaryFields();
    text = app::SummaryJson(summary);
    return text.c_str();
}
