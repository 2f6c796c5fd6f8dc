#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Drivers.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Display.h"
#include "engine/platform/Http.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/AlreadyRunning.h"
#include "game/stats/RunStats.h"
#include "vorn/saves/SaveService.h"

namespace app {
namespace {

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

}  // namespace

int Run(const Options& options) {
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.dataDir) engine::SetDataDirectory(*options.dataDir);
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
    engine::SetPrefs(&prefs);
    struct PrefsReset {
        ~PrefsReset() { engine::SetPrefs(nullptr); }
    } prefsReset;

    game::GameData data;
    try {
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "portal-horde: the game's tables do not load: %s\n", e.what());
        return 1;
    }

    engine::Random::Seed(options.seed.value_or(
        uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())));
    interrupted = 0;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);

    const auto wallStart = std::chrono::steady_clock::now();
    RunSummary summary;
    std::string stagesCsv;
    DriverReport report;
    {
        engine::Engine engine;
        engine.AddSystem(engine::FramePhase::Input, [&engine](const engine::FrameTime&) {
            engine::Http().Poll();
            if (interrupted) engine.Quit();
        });
        game::RunSettings settings;
        settings.testVersion = options.testVersion;
        settings.data = &data;
        settings.language = options.language;
        if (options.openWindow) settings.openWindow = {*options.openWindow, options.openAt};
        settings.extraAwaySeconds = options.awayMinutes.value_or(0) * 60;
        // Without a display the game plays itself, so a run shows something happening.
        const bool windowless = !options.headless && !engine::HasDisplay();
        settings.autoplay = options.autoplay || windowless;
        if (windowless)
            engine::Log::Info("Portal Horde: no display here; the bot plays the headless game.");
        game::RegisterScenes(engine, settings);
        engine.LoadSceneNow(game::kBootSceneIndex);

        std::optional<uint64_t> frames;
        report.quitNow = [&engine, &prefs] {
            engine.SendQuit();
            return prefs.LastFlushSucceeded() ? 0 : 1;
        };
        if (!options.headless) {
            frames = RunWindowed(engine, options, report);
            if (!frames)
                engine::Log::Info(
                    "Portal Horde: no window can be opened here; running the headless game.");
        }
        if (!frames) frames = RunHeadless(engine, options, report);
        summary.frames = *frames;
        // Quit as the application would: the quit notice lets the saves make their last commit.
        engine.SendQuit();
        summary.gameSeconds = engine.Time().time;
        if (game::RunStats::instance) {
            summary.fields = game::RunStats::instance->SummaryFields();
            stagesCsv = game::RunStats::instance->StagesCsv();
        }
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
    return report.screenshotFailed ? 1 : 0;
}

}  // namespace app
