/*
 * Turns the command line into an Options value, and builds the help text and the one-line JSON
 * summary. ParseOptions walks the arguments once, left to right, checks each value as it meets it
 * and stops at the first fault with a message for the user. Only after that walk does it judge
 * which options go together, so their order on the command line makes no difference there. Nothing
 * is carried out here: Run acts on the options later and calls SummaryJson once the game is over.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Invariant.h"
#include "game/autoplay/WindowOpener.h"

namespace app {
namespace {

// Zero passes; negative, infinite and not-a-number values do not. The unit is the caller's affair:
// --seconds, the delay of --open and the minutes of --away all come through here.
std::optional<double> ParseSeconds(const std::string& text) {
    auto v = engine::Invariant::ParseFloat(text);
    if (!v || !std::isfinite(*v) || *v < 0) return std::nullopt;
    return double(*v);
}

std::optional<uint64_t> ParseCount(const std::string& text) {
    // Nineteen digits at most keep the sum below from overflowing: 9999999999999999999 still fits
    // in 64 bits, while some numbers of twenty digits do not. A sign, a space or a decimal point
    // fails the digit test, so "-5" is refused rather than wrapped round.
    if (text.empty() || text.size() > 19) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + uint64_t(c - '0');
    }
    return v;
}

// "WxH", each side 64 to 8192 pixels.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // The split is at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
    // "720x2" as the height, which ParseCount refuses. "x720" fails on its empty width.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseCount(text.substr(0, x)), h = ParseCount(text.substr(x + 1));
    // The range is checked on the 64-bit values, before the casts to int below could cut them
    // short.
    if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192) return std::nullopt;
    return std::pair<int, int>{int(*w), int(*h)};
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // A failed result carries no options at all, so a field already set to a bad or empty value
    // never reaches the caller.
    auto fail = [](std::string line) { return ParseResult{std::nullopt, std::move(line)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, which lets "-" stand for standard output; it
        // fails only when the arguments have run out.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--print-save") {
            o.printSave = true;
        } else if (a == "--test-version") {
            o.testVersion = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--screenshot") {
            // An empty name is refused here because the optional would still count as given, and
            // Run would then try to write to a file with no name.
            if (!value(v) || v.empty()) return fail("option --screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--open") {
            if (!value(v)) return fail("option --open needs a window name");
            // Without a colon find gives npos, and substr then takes the whole text as the name;
            // openAt keeps its default of 1. With "NAME:2.5" the name ends at the colon and openAt
            // becomes 2.5.
            const auto colon = v.find(':');
            const std::string name = v.substr(0, colon);
            if (!game::IsOpenableWindow(name))
                return fail("option --open: '" + name + "' is not one of " +
                            game::OpenableWindowList());
            if (colon != std::string::npos) {
                auto at = ParseSeconds(v.substr(colon + 1));
                if (!at) return fail("option --open: '" + v + "' does not end in :SECONDS");
                o.openAt = *at;
            }
            o.openWindow = name;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a faulty option later on the line is still reported
            // in place of the help.
            o.help = true;
        } else if (a == "--seconds") {
            if (!value(v)) return fail("option --seconds needs a number of seconds");
            // The parser's answer goes straight into the field and is tested there: an empty field
            // after the option was given means the text was bad. The numeric options below work
            // the same way.
            o.seconds = ParseSeconds(v);
            if (!o.seconds) return fail("option --seconds: '" + v + "' is not a number of seconds");
        } else if (a == "--frames") {
            if (!value(v)) return fail("option --frames needs a number of frames");
            o.frames = ParseCount(v);
            if (!o.frames) return fail("option --frames: '" + v + "' is not a number of frames");
        } else if (a == "--seed") {
            if (!value(v)) return fail("option --seed needs a number");
            o.seed = ParseCount(v);
            if (!o.seed) return fail("option --seed: '" + v + "' is not a whole number");
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("option --data-dir needs a directory");
            o.dataDir = v;
        } else if (a == "--language") {
            if (!value(v)) return fail("option --language needs RU, EN or TR");
            o.language = Vorn::ParseLanguage(v);
            if (!o.language) return fail("option --language: '" + v + "' is not RU, EN or TR");
        } else if (a == "--size") {
            if (!value(v)) return fail("option --size needs WIDTHxHEIGHT in pixels");
            o.size = ParseSize(v);
            if (!o.size) return fail("option --size: '" + v + "' is not WIDTHxHEIGHT (64 to 8192)");
        } else if (a == "--away") {
            if (!value(v)) return fail("option --away needs a number of minutes");
            // Fractions are welcome: 1.5 minutes become 90 seconds in SettingsOf. The cap of a
            // million minutes keeps that product at 60 million seconds or less.
            o.awayMinutes = ParseSeconds(v);
            if (!o.awayMinutes || *o.awayMinutes > 1e6)
                return fail("option --away: '" + v + "' is not a number of minutes");
        } else if (a == "--stages") {
            if (!value(v) || v.empty()) return fail("option --stages needs a file name");
            o.stagesCsv = v;
        } else if (a == "--final-save") {
            if (!value(v) || v.empty()) return fail("option --final-save needs a file name or -");
            o.finalSave = v;
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return fail("option --record needs a file name");
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return fail("option --replay needs a record file");
            o.replay = v;
        } else if (a == "--until") {
            if (!value(v)) return fail("option --until needs a frame number");
            o.until = ParseCount(v);
            if (!o.until) return fail("option --until: '" + v + "' is not a frame number");
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--summary") {
            if (!value(v) || v.empty()) return fail("option --summary needs a file name or -");
            o.summary = v;
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    if (!o.replay) {
        if (o.until) return fail("option --until goes with --replay");
        if (o.window) return fail("option --window goes with --replay");
    } else {
        // A replay starts from what its record holds.
        const std::pair<bool, const char*> fromRecord[] = {
            {o.seed.has_value(), "--seed"},        {o.autoplay, "--autoplay"},
            {o.testVersion, "--test-version"},     {o.language.has_value(), "--language"},
            {o.awayMinutes.has_value(), "--away"}, {o.openWindow.has_value(), "--open"},
            {o.size.has_value(), "--size"},        {o.seconds.has_value(), "--seconds"},
            {o.frames.has_value(), "--frames"},    {o.printSave, "--print-save"},
        };
        // The first option given in the table's order is named, not the first on the command line.
        // An option that sets something the record already holds needs a row above, or a replay
        // would accept it without a word.
        for (const auto& [given, name] : fromRecord)
            if (given)
                return fail(std::string("option ") + name +
                            " cannot go with --replay: the record holds the run's start");
        // Run opens a window for a replay only when --headless is absent, so the two together
        // would leave --window without effect.
        if (o.window && o.headless)
            return fail("options --window and --headless exclude each other");
        // Run makes a recorder for a replay only with --window, so without it the named file would
        // never be written.
        if (o.record && !o.window)
            return fail(
                "option --record goes with --replay only with --window (a replay's own "
                "play is recorded once it hands over)");
    }
    return {o, ""};
}

// Kept by hand beside the chain in ParseOptions: a new option needs a branch there and a line
// here. The window names come from the same list as the error of --open, so those two agree.
std::string UsageText() {
    return "Usage: portal-horde [options]\n"
           "  --headless         run without a window, as fast as the CPU allows\n"
           "  --seconds N        run N seconds of game time, then quit\n"
           "  --frames N         run N frames, then quit\n"
           "  --seed N           seed the random generator\n"
           "  --data-dir DIR     keep the preferences and saves in DIR\n"
           "  --print-save       print the stored save text and exit\n"
           "  --summary FILE     write a one-line JSON summary at exit (- for standard output)\n"
           "  --away N           start as if the game had been closed N minutes longer\n"
           "  --stages FILE      write every stage cleared to FILE at exit, as CSV\n"
           "  --test-version     run as a test version (developer tools)\n"
           "  --language L       play in RU, EN or TR (default: the last choice, else the "
           "system's)\n"
           "  --autoplay         let the bot play, through the interface\n"
           "  --screenshot FILE  write a PNG of what the game shows at exit\n"
           "  --size WxH         the screen (or window) size in pixels, e.g. 1280x720\n"
           "  --open W[:S]       open the window W after S seconds (default 1), the bot stopping:\n"
           "                     " +
           game::OpenableWindowList() +
           "\n"
           "  --final-save FILE  write the save text the game holds at exit (- for standard "
           "output)\n"
           "  --record FILE      record this run to FILE (else to the data directory's records)\n"
           "  --replay FILE      play a record back headless as fast as the CPU allows\n"
           "  --until FRAME      stop the replay after FRAME frames\n"
           "  --window           show the replay in a window and hand over to the player at its\n"
           "                     end\n"
           "  --help             show this text\n";
}

std::string SummaryJson(const RunSummary& s) {
    std::ostringstream out;
    // A new stream takes the program's global locale, which could write a decimal comma or group
    // digits and so break the JSON. With the classic locale and six fixed decimals, 2 seconds come
    // out as 2.000000.
    out.imbue(std::locale::classic());
    out.precision(6);
    out << std::fixed << "{\"frames\": " << s.frames << ", \"game_seconds\": " << s.gameSeconds
        << ", \"wall_seconds\": " << s.wallSeconds;
    // Keys and values go in as they are, without quoting or escaping: a text value must bring its
    // own quotation marks.
    for (const auto& [key, value] : s.fields) out << ", \"" << key << "\": " << value;
    out << "}";
    return out.str();
}

}  // namespace app
