#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vorn/localization/Language.h"

namespace app {

// The command line of portal-horde.
struct Options {
    bool headless = false;
    std::optional<double> seconds;  // game seconds to run
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    bool printSave = false;
    std::optional<std::string> summary;    // file, or "-" for standard output
    std::optional<std::string> stagesCsv;  // --stages FILE: every stage cleared, as CSV
    std::optional<std::string> finalSave;  // --final-save FILE: the save text at exit
    bool testVersion = false;
    // --open NAME[:SECONDS]: open a window of the game that late (default 1 s of game time)
    std::optional<std::string> openWindow;
    double openAt = 1;
    bool autoplay = false;
    std::optional<std::string> screenshot;  // a PNG of what the game shows at exit
    // --size WxH: the screen in pixels (headless: the whole run and its screenshot; with a
    // window: the window's size)
    std::optional<std::pair<int, int>> size;
    std::optional<Vorn::Language> language;  // --language RU|EN|TR
    std::optional<double> awayMinutes;       // --away N: as if closed N minutes longer
    std::optional<std::string> record;       // --record FILE: this run's record goes there
    std::optional<std::string> replay;       // --replay FILE: play a record back
    std::optional<uint64_t> until;           // --until FRAME: the replay stops there
    bool window = false;                     // --window: the replay shows and hands over
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line naming the offending option, when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

// The one line of JSON written at exit with --summary.
struct RunSummary {
    uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::vector<std::pair<std::string, std::string>> fields;  // the game's own, as JSON values
};
std::string SummaryJson(const RunSummary& summary);

// Runs the game as main() does; returns the exit code.
int Run(const Options& options);

}  // namespace app
