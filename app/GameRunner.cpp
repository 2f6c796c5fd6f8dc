#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Drivers.h"
#include "app/Options.h"
#include "app/RecordFolder.h"
#include "app/RecordStart.h"
#include "app/ReplayFile.h"
#include "engine/core/BuildVersion.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Display.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Http.h"
#include "engine/platform/JournaledPrefs.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "engine/record/Player.h"
#include "engine/record/Recorder.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/AlreadyRunning.h"
#include "game/stats/RunStats.h"
#include "vorn/saves/SaveService.h"
#include "vorn/saves/Saves.h"
#include "vorn/yandexgames/PageChannelTransport.h"

namespace app {
namespace {

// The one thing the signal handler touches. The Input system added in Run reads it, so the quit is
// asked for inside a frame and not inside the handler.
volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int) {
    interrupted = 1;
}

// Writes to the file, or to standard output for "-".
bool WriteText(const std::string& target, const std::string& text) {
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    // A failed open puts the stream in its fail state, which turns the insertion into a no-op and
    // the result into false.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

bool WriteSummary(const std::string& target, const RunSummary& summary) {
    return WriteText(target, SummaryJson(summary) + "\n");
}

// The exit status of a copy that found the game running on its data folder.
constexpr int kExitAlreadyRunning = 3;

// Two copies on one data folder would each save over the other's progress: the later one
// says so and leaves.
int AlreadyRunning(const Options& options, const std::filesystem::path& prefsFile, long pid) {
    std::fprintf(stderr, "portal-horde: the game is already running on the data folder '%s'",
                 engine::DataDirectory().c_str());
    if (pid > 0) std::fprintf(stderr, " (process %ld)", pid);
    std::fprintf(stderr, "; this copy exits\n");
    if (!options.headless && engine::HasDisplay()) {
        game::GameData data;
        try {
            data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
        } catch (const std::exception&) {
            return kExitAlreadyRunning;
        }
        const std::string text = game::AlreadyRunningText(data, options.language, prefsFile);
        if (!text.empty()) ShowMessageBox(text);
    }
    return kExitAlreadyRunning;
}

// Frames between two state checks in a record: two seconds of a steady game.
constexpr uint64_t kHashEvery = 120;

game::RunSettings SettingsOf(const Options& options) {
    game::RunSettings settings;
    settings.testVersion = options.testVersion;
    settings.language = options.language;
    if (options.openWindow) settings.openWindow = {*options.openWindow, options.openAt};
    settings.extraAwaySeconds = options.awayMinutes.value_or(0) * 60;
    // Without a display the game plays itself, so a run shows something happening.
    settings.autoplay = options.autoplay || (!options.headless && !engine::HasDisplay());
    return settings;
}

// A replay's data directory when none is given: nothing of the player's is touched.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "portal-horde-replay-XXXXXX");
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Puts the record's stored preferences in the store, in place of what it held.
void Fill(engine::PrefsStore& store, const std::string& text) {
    store.DeleteAll();
    const engine::PrefsMap values = engine::prefs_format::Read(text);
    for (const auto& [key, value] : values.Values()) {
        if (auto* s = std::get_if<std::string>(&value))
            store.SetString(key, *s);
        else
            store.SetInt(key, std::get<int32_t>(value));
    }
}

}  // namespace

int Run(const Options& options) {
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    // A replay reads its record first: a bad one stops before anything is touched.
    std::optional<ReplayFile> replay;
    if (options.replay) {
        std::string error;
        replay = ReplayFile::Load(*options.replay, error);
        if (!replay) {
            std::fprintf(stderr, "portal-horde: %s\n", error.c_str());
            return 1;
        }
        if (auto warning = replay->BuildWarning(); !warning.empty())
            std::fprintf(stderr, "portal-horde: %s\n", warning.c_str());
    }
    std::optional<ScratchFolder> scratch;
    if (options.dataDir) {
        engine::SetDataDirectory(*options.dataDir);
    } else if (replay) {
        scratch.emplace();
        if (scratch->path.empty()) {
            std::fprintf(stderr, "portal-horde: no folder for the replay's files can be made\n");
            return 1;
        }
        engine::SetDataDirectory(scratch->path);
    }
    const auto prefsFile = engine::DataDirectory() / "prefs.txt";
    if (options.printSave) {
        // Only looks: a file that does not read stays where it is, for the game to deal with.
        engine::FilePrefsStore stored(prefsFile, engine::FilePrefsStore::Access::ReadOnly);
        if (!stored.LoadProblem().empty()) return 1;
        std::string text = stored.GetString(Vorn::LocalPrefs_SaveService::kDataKey);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }

    engine::DataFolderLock folderLock(engine::DataDirectory());
    if (folderLock.state() == engine::DataFolderLock::State::Busy)
        return AlreadyRunning(options, prefsFile, folderLock.HolderPid());
    if (folderLock.state() == engine::DataFolderLock::State::Failed)
        engine::Log::Error("Portal Horde: " + folderLock.Problem() +
                           "; a second copy on this data folder would go unnoticed.");

    engine::FilePrefsStore prefs(prefsFile);
    if (replay) Fill(prefs, replay->start.prefs);
    engine::JournaledPrefs journaledPrefs(prefs);
    engine::SetPrefs(&journaledPrefs);
    // The clocks the game reads, to the second, once a frame: what a record can hold.
    engine::Clock& wallClock = engine::GetClock();
    engine::FrameClock frameClock(wallClock);
    engine::SetClock(&frameClock);
    engine::SetFrameSteadySeconds(0);
    struct Reset {
        engine::Clock* clock;
        engine::TimeZone* zone;
        ~Reset() {
            engine::SetPrefs(nullptr);
            engine::SetClock(clock);
            engine::SetSystemLanguageCode(std::nullopt);
            engine::SetTimeZone(zone);
        }
    } reset{&wallClock, &engine::GetTimeZone()};

    game::GameData data;
    try {
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "portal-horde: the game's tables do not load: %s\n", e.what());
        return 1;
    }

    RecordStart start;
    if (replay) {
        start = replay->start;
    } else {
        start.seed = options.seed.value_or(
            uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
        start.clock = frameClock.UtcNow();
        start.utcOffset = engine::GetTimeZone().OffsetSeconds(start.clock);
        start.screenWidth = engine::Screen::width();
        start.screenHeight = engine::Screen::height();
        start.systemLanguage = engine::SystemLanguageCode();
        start.settings = SettingsOf(options);
        start.prefs = journaledPrefs.Snapshot();
    }
    start.build = engine::BuildVersion();
    start.platform = engine::BuildPlatform();
    start.hashEvery = replay ? replay->start.hashEvery : kHashEvery;
    // The zone at the record's start: where old local times in its save stood.
    engine::ManualTimeZone zone(start.utcOffset);
    if (replay) {
        engine::SetSystemLanguageCode(start.systemLanguage);
        engine::SetTimeZone(&zone);
    }
    engine::Random::Seed(start.seed);
    interrupted = 0;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);

    const auto wallStart = std::chrono::steady_clock::now();
    RunSummary summary;
    std::string stagesCsv;
    std::string finalSave;
    std::string parted;
    DriverReport report;
    bool ranWindowless = false;
    {
        engine::Engine engine;
        engine.AddSystem(engine::FramePhase::Input, [&engine](const engine::FrameTime&) {
            engine::Http().Poll();
            if (interrupted) engine.Quit();
        });
        // A record of the portal's game takes its page messages through the bridge again.
        if (replay && start.portal) Vorn::YandexGames::ConnectPageChannel();
        struct Disconnect {
            bool on;
            ~Disconnect() {
                if (on) Vorn::YandexGames::DisconnectPageChannel();
            }
        } disconnect{replay && start.portal};

        // Every run is recorded, a replay once it hands over to the player.
        std::unique_ptr<engine::FileRecordSink> sink;
        std::unique_ptr<engine::Recorder> recorder;
        std::filesystem::path recordFile;
        if (!replay || options.window) {
            recordFile = options.record ? std::filesystem::path(*options.record)
                                        : RecordFolder::NewRecord(engine::DataDirectory());
            std::string problem;
            sink = engine::FileRecordSink::Create(recordFile, &problem);
            if (sink)
                recorder = std::make_unique<engine::Recorder>(engine, *sink, start.HeaderText(),
                                                              start.hashEvery);
            else
                engine::Log::Error("Portal Horde: this run is not recorded: '" +
                                   recordFile.string() + "' cannot be made (" + problem + ").");
        }
        std::unique_ptr<engine::Player> player;
        if (replay) {
            // The screen and the clock as the recorded run found them, then its inputs.
            engine::journal::Kind::Find("size")->Apply(
                {std::to_string(start.screenWidth), std::to_string(start.screenHeight)});
            frameClock.Set(start.clock);
            player = std::make_unique<engine::Player>(engine, replay->record, options.until);
        }

        game::RunSettings settings = start.settings;
        settings.data = &data;
        settings.replaying = bool(replay);
        if (!replay && !options.headless && !engine::HasDisplay())
            engine::Log::Info("Portal Horde: no display here; the bot plays the headless game.");
        game::RegisterScenes(engine, settings);
        engine.LoadSceneNow(game::kBootSceneIndex);

        std::optional<uint64_t> frames;
        report.quitNow = [&engine, &prefs, &recorder] {
            engine.SendQuit();
            if (recorder) recorder->End();
            return prefs.LastFlushSucceeded() ? 0 : 1;
        };
        Options driven = options;
        if (player) {
            // A replay runs the record's frames; with a window it goes on after them.
            driven.frames = options.window ? std::nullopt : std::optional(player->Frames());
            driven.seconds.reset();
            // The window opens at the screen the recorded run had by its first frame.
            driven.size = std::pair{start.screenWidth, start.screenHeight};
            for (const auto& e : replay->record.entries)
                if (e.step <= 1 && e.kind == "size")
                    driven.size = std::pair{int(*engine::journal::ParseInt(e.fields[0])),
                                            int(*engine::journal::ParseInt(e.fields[1]))};
        }
        if (!options.headless && (!replay || options.window)) {
            frames = RunWindowed(engine, driven, report);
            if (!frames)
                engine::Log::Info(
                    "Portal Horde: no window can be opened here; running the headless game.");
        }
        if (!frames) {
            ranWindowless = true;
            frames = RunHeadless(engine, driven, report);
        }
        summary.frames = *frames;
        if (player) player->Finish();
        // Quit as the application would: the quit notice lets the saves make their last commit.
        engine.SendQuit();
        if (player) {
            player->CheckEnd();
            parted = player->Parted();
        }
        if (recorder) recorder->End();
        if (!options.record && !recordFile.empty())
            RecordFolder::Prune(RecordFolder::Folder(engine::DataDirectory()), recordFile);
        summary.gameSeconds = engine.Time().time;
        if (game::RunStats::instance) {
            summary.fields = game::RunStats::instance->SummaryFields();
            stagesCsv = game::RunStats::instance->StagesCsv();
        }
        // What the quit's commit sent, wherever the save service keeps it (a portal's page).
        if (Vorn::Saves::Initialized()) finalSave = Vorn::SaveStore::Data::Get();
    }
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);

    if (options.stagesCsv && !WriteText(*options.stagesCsv, stagesCsv)) {
        std::fprintf(stderr, "portal-horde: cannot write the stages to '%s'\n",
                     options.stagesCsv->c_str());
        return 1;
    }
    if (options.finalSave && !WriteText(*options.finalSave, finalSave + "\n")) {
        std::fprintf(stderr, "portal-horde: cannot write the final save to '%s'\n",
                     options.finalSave->c_str());
        return 1;
    }
    if (options.summary && !WriteSummary(*options.summary, summary)) {
        std::fprintf(stderr, "portal-horde: cannot write the summary to '%s'\n",
                     options.summary->c_str());
        return 1;
    }
    // The quit's commit was the last flush: a run that ends unsaved must not pass for a good one.
    if (!prefs.LastFlushSucceeded()) {
        std::fprintf(stderr,
                     "portal-horde: the final save could not be written to '%s'; progress since "
                     "the last good save is not saved\n",
                     prefs.File().c_str());
        return 1;
    }
    if (replay && options.window && ranWindowless)
        std::fprintf(stderr, "portal-horde: no window could be opened; the replay ran headless\n");
    if (!parted.empty()) {
        std::fprintf(stderr, "portal-horde: %s\n", parted.c_str());
        return 1;
    }
    return report.screenshotFailed ? 1 : 0;
}

}  // namespace app
