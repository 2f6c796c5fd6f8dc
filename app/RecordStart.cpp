/*
 * Turns a run's starting conditions into the header text of its record and back. HeaderText writes
 * one line per topic; Read looks each up by its key, checks it and fills a fresh RecordStart, so
 * the two must change together. The first line that fails ends the read with a FormatError, and no
 * half-filled start is returned. The settings' data pointer and download callback are not written,
 * so Read leaves them at their defaults.
 */
#include "app/RecordStart.h"

#include "engine/core/Errors.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/PrefsStore.h"
#include "engine/record/StateHash.h"

namespace app {
namespace {

namespace journal = engine::journal;
using engine::FormatError;

// Serves both writing and checking: a change here makes Read refuse the records already stored.
uint64_t PrefsHash(const std::string& text) {
    engine::StateHasher h;
    h.Text(text);
    return h.Value();
}

// Settles the field count so that callers can index `fields` unchecked. The reference points into
// the record, which must outlive its use. A 'seed' line with two fields fails with "'seed' takes 1
// field".
const engine::record::HeaderLine& Require(const engine::record::Record& record, const char* key,
                                          size_t fields) {
    const auto* line = record.Find(key);
    if (!line) throw FormatError(std::string("the record has no '") + key + "' line");
    if (line->fields.size() != fields)
        throw FormatError("line " + std::to_string(line->line) + ": '" + key + "' takes " +
                          std::to_string(fields) + (fields == 1 ? " field" : " fields"));
    return *line;
}

// Being noreturn, it lets callers use an optional right after the check that calls it.
[[noreturn]] void Bad(const engine::record::HeaderLine& line, const std::string& why) {
    throw FormatError("line " + std::to_string(line.line) + ": " + why);
}

uint64_t Count(const engine::record::HeaderLine& line, size_t field) {
    auto v = journal::ParseInt(line.fields[field]);
    if (!v || *v < 0) Bad(line, "'" + line.fields[field] + "' is not a whole number");
    return uint64_t(*v);
}

}  // namespace

std::string RecordStart::HeaderText() const {
    using engine::record::Line;
    journal::Fields setting{"settings"};
    setting.push_back(std::string("test-version=") + (settings.testVersion ? "1" : "0"));
    setting.push_back(std::string("autoplay=") + (settings.autoplay ? "1" : "0"));
    setting.push_back(std::string("release=") + (settings.alwaysRelease ? "1" : "0"));
    setting.push_back(std::string("portal=") + (portal ? "1" : "0"));
    // Nothing after the '=' means no language was set, and Read then leaves the optional empty;
    // 'open' works the same way.
    setting.push_back("language=" +
                      (settings.language ? Vorn::LanguageName(*settings.language) : ""));
    setting.push_back("away=" + journal::FormatNumber(settings.extraAwaySeconds));
    setting.push_back("open=" + (settings.openWindow
                                     ? settings.openWindow->name + ":" +
                                           journal::FormatNumber(settings.openWindow->at)
                                     : ""));
    // The hash goes beside the text it covers, so that Read can compute it again and compare.
    return engine::record::MagicLine() + Line({"build", build, platform}) +
           Line({"seed", std::to_string(seed)}) +
           Line({"clock", engine::FormatRecordTime(clock), std::to_string(utcOffset)}) +
           Line({"screen", std::to_string(screenWidth), std::to_string(screenHeight)}) +
           Line({"system-language", systemLanguage}) + Line(setting) +
           Line({"hash-every", std::to_string(hashEvery)}) +
           Line({"prefs", engine::HashText(PrefsHash(prefs)), prefs});
}

RecordStart RecordStart::Read(const engine::record::Record& record) {
    RecordStart s;
    const auto& build = Require(record, "build", 2);
    s.build = build.fields[0];
    s.platform = build.fields[1];
    s.seed = Count(Require(record, "seed", 1), 0);
    const auto& clock = Require(record, "clock", 2);
    auto time = engine::ParseRecordTime(clock.fields[0]);
    if (!time) Bad(clock, "'" + clock.fields[0] + "' is not a time");
    s.clock = *time;
    auto offset = journal::ParseInt(clock.fields[1]);
    // A day either way, both ends included: 10800 (three hours ahead) passes, 86401 does not.
    if (!offset || *offset < -86400 || *offset > 86400)
        Bad(clock, "'" + clock.fields[1] + "' is not an offset from UTC in seconds");
    s.utcOffset = int(*offset);
    const auto& screen = Require(record, "screen", 2);
    s.screenWidth = int(Count(screen, 0));
    s.screenHeight = int(Count(screen, 1));
    if (s.screenWidth < 1 || s.screenHeight < 1 || s.screenWidth > 1 << 16 ||
        s.screenHeight > 1 << 16)
        Bad(screen, "the screen size does not make one");
    s.systemLanguage = Require(record, "system-language", 1).fields[0];
    const auto& hashEvery = Require(record, "hash-every", 1);
    s.hashEvery = Count(hashEvery, 0);
    if (s.hashEvery == 0) Bad(hashEvery, "checks every 0 frames");

    // Looked up without Require because the number of fields is open: they may come in any order,
    // and a setting left out keeps its default.
    const auto* settings = record.Find("settings");
    if (!settings) throw FormatError("the record has no 'settings' line");
    for (const auto& field : settings->fields) {
        // Splits at the first '=', so a value may hold more of them. Without one, the key is the
        // whole field and the value is empty.
        const size_t eq = field.find('=');
        const std::string key = field.substr(0, eq),
                          value = eq == std::string::npos ? "" : field.substr(eq + 1);
        auto flag = [&](bool& out) {
            if (value != "0" && value != "1") Bad(*settings, "'" + field + "' is not 0 or 1");
            out = value == "1";
        };
        // Must come first: a bare 'language' or 'open' has an empty value and would otherwise pass
        // as unset.
        if (eq == std::string::npos) {
            Bad(*settings, "'" + field + "' is not a setting=value");
        } else if (key == "test-version") {
            flag(s.settings.testVersion);
        } else if (key == "autoplay") {
            flag(s.settings.autoplay);
        } else if (key == "release") {
            flag(s.settings.alwaysRelease);
        } else if (key == "portal") {
            flag(s.portal);
        } else if (key == "language") {
            if (!value.empty()) {
                s.settings.language = Vorn::ParseLanguage(value);
                if (!s.settings.language) Bad(*settings, "'" + value + "' is not a language");
            }
        } else if (key == "away") {
            auto away = journal::ParseNumber(value);
            // The negated >= refuses NaN too, which `< 0` would let through.
            if (!away || !(*away >= 0)) Bad(*settings, "'" + field + "' is not a time away");
            s.settings.extraAwaySeconds = *away;
        } else if (key == "open") {
            if (value.empty()) continue;
            // Splits at the last colon, so the name may hold colons itself: 'A:B:3' gives the
            // window 'A:B' at 3. With no colon `at` stays empty and Bad throws before the position
            // is used.
            const size_t colon = value.rfind(':');
            auto at = colon == std::string::npos ? std::nullopt
                                                 : journal::ParseNumber(value.substr(colon + 1));
            if (!at) Bad(*settings, "'" + field + "' is not a window and a time");
            s.settings.openWindow = game::RunSettings::OpenWindow{value.substr(0, colon), *at};
        } else {
            // Refused, not skipped: without the setting the run would not start as the recorded
            // one did.
            Bad(*settings, "'" + key + "' is no setting of this build");
        }
    }

    const auto& prefs = Require(record, "prefs", 2);
    s.prefs = prefs.fields[1];
    const std::string why = "the start save does not load";
    // Compared before the text is parsed, so a changed text is reported even when it would still
    // load.
    if (prefs.fields[0] != engine::HashText(PrefsHash(s.prefs)))
        Bad(prefs, why + ": the preferences text was cut or edited (its hash differs)");
    try {
        // The result is dropped; the call is there for its exception, which is passed on with the
        // line's number.
        engine::prefs_format::Read(s.prefs);
    } catch (const FormatError& e) {
        Bad(prefs, why + " (" + e.what() + ")");
    }
    return s;
}

}  // namespace app
