/*
 * Holds the one listener and the one source that the input seams consult, and the registry of
 * input kinds. A live input passes Admits and goes through Note to the listener, stamped with
 * CurrentStep; a replayed one is looked up by name and goes through Apply, which opens Admits
 * while it runs. FrameDelta lets the source hand over a step's inputs before it chooses the
 * frame's length. The number texts are made to read back to the value they came from.
 */
#include "engine/record/Journal.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine::journal {
namespace {

struct State {
    Listener* listener = nullptr;
    Source* source = nullptr;
    // A count rather than a flag, so an Apply nested in another does not close Admits for the
    // outer one when it returns.
    int applying = 0;
    double replayDelta = 1.0 / 60;
    std::optional<double> heardDelta;  // the last frame length the listener heard
};

State& S() {
    static State state;
    return state;
}

// Built on first use, because kinds at namespace scope register during static initialization,
// whose order across files is not fixed. It is never deleted, so a lookup during exit still finds
// it.
std::map<std::string, const Kind*, std::less<>>& Kinds() {
    static auto* kinds = new std::map<std::string, const Kind*, std::less<>>();
    return *kinds;
}

// Raises the precision until the text reads back equal: the double 0.1 stops at 15 digits as
// "0.1", while 0.1 + 0.2 needs 17 and becomes "0.30000000000000004".
template <typename T>
std::string Shortest(T value, int fromDigits, int toDigits) {
    std::string text;
    for (int digits = fromDigits; digits <= toDigits; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << value;
        text = out.str();
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        T back{};
        if (in >> back && back == value) break;
    }
    return text;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    if (text.empty() || text.front() == ' ' || text.front() == '+') return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T value{};
    if (!(in >> value)) return std::nullopt;
    // Anything left after the number refuses the whole text, so "12x" is not read as 12.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return value;
}

// A frame length as records write it: "<k>/600" for the steps of a window's real time
// (RealTimeSteps), else its seconds.
std::string FormatDelta(double seconds) {
    // 1.0/60 rounds to 10 steps and 10/600 is the same double, so it becomes "10/600"; 0.0167 also
    // rounds to 10 but differs from 10/600, so its seconds are written. The upper bound keeps the
    // cast to int64_t in range.
    const double steps = std::round(seconds * 600);
    if (steps >= 0 && steps < 1e9 && steps / 600 == seconds)
        return FormatInt(int64_t(steps)) + "/600";
    return FormatNumber(seconds);
}

std::optional<double> ParseDelta(std::string_view text) {
    if (text.size() > 4 && text.substr(text.size() - 4) == "/600") {
        auto steps = ParseInt(text.substr(0, text.size() - 4));
        if (!steps || *steps < 0) return std::nullopt;
        return double(*steps) / 600;
    }
    auto seconds = ParseNumber(text);
    if (!seconds || !(*seconds >= 0)) return std::nullopt;
    return seconds;
}

// The frame length: a replay's comes from its record.
const Kind kDelta(
    "dt", "t", [](const Fields& f) { S().replayDelta = *ParseDelta(f[0]); },
    [](const Fields& f) { return ParseDelta(f[0]).has_value(); });

}  // namespace

uint64_t CurrentStep() {
    if (!Engine::HasCurrent()) return 1;
    const Engine& engine = Engine::Current();
    if (!engine.SceneLoaded()) return 0;
    return engine.Time().frameCount + (engine.InFrame() ? 0 : 1);
}

void SetListener(Listener* listener) {
    S().listener = listener;
    // Forgetting the last length makes a new listener hear one at the next frame, even if the
    // length has not changed.
    S().heardDelta.reset();
}

bool Listening() {
    return S().listener != nullptr;
}

void SetSource(Source* source) {
    S().source = source;
}

bool Replaying() {
    return S().source != nullptr;
}

bool Admits() {
    return !S().source || S().applying > 0;
}

void Note(std::string_view kind, const Fields& fields) {
    if (Listener* l = S().listener) l->Heard(CurrentStep(), kind, fields);
}

double FrameDelta(double measured) {
    State& s = S();
    // The source may hand over to the player here, at the end of its record.
    if (s.source) s.source->BeforeStep(CurrentStep());
    // The source is read again here, since BeforeStep may have cleared it; the frame then takes
    // the measured length. Before that, BeforeStep may have applied a "dt" entry that set
    // replayDelta.
    const double delta = s.source ? s.replayDelta : measured;
    if (s.listener && s.heardDelta != delta) {
        s.heardDelta = delta;
        Note(kDelta.name(), {FormatDelta(delta)});
    }
    return delta;
}

Kind::Kind(std::string_view name, std::string_view fields, Replay replay, Check check)
    : name_(name), fields_(fields), replay_(replay), check_(check) {
    Kinds()[name_] = this;
}

const Kind* Kind::Find(std::string_view name) {
    auto& kinds = Kinds();
    auto it = kinds.find(name);
    return it == kinds.end() ? nullptr : it->second;
}

// For the spelling "in*" the letters are "in" and the least count is 1: "5" alone passes, and in
// "5", "1.5", "2" each field after the first is checked as a number.
std::string Kind::Problem(const Fields& fields) const {
    const bool repeats = !fields_.empty() && fields_.back() == '*';
    const std::string_view letters = std::string_view(fields_).substr(0, fields_.size() - repeats);
    const size_t least = repeats ? letters.size() - 1 : letters.size();
    if (fields.size() < least || (!repeats && fields.size() > least)) {
        return "'" + name_ + "' takes " + (repeats ? "at least " : "") + std::to_string(least) +
               (least == 1 ? " field" : " fields") + ", the line has " +
               std::to_string(fields.size());
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const char letter = letters.empty() ? 't' : letters[std::min(i, letters.size() - 1)];
        const std::string& f = fields[i];
        const bool ok = letter == 'n'   ? ParseNumber(f).has_value()
                        : letter == 'i' ? ParseInt(f).has_value()
                        : letter == 'b' ? (f == "0" || f == "1")
                                        : true;
        if (!ok) return "'" + f + "' is not " + (letter == 'b' ? "0 or 1" : "a number");
    }
    // Runs last, so a check may rely on the count and the letters; the one of kDelta reads f[0]
    // without testing the size.
    if (check_ && !check_(fields)) return "'" + name_ + "' cannot take these fields";
    return "";
}

void Kind::Apply(const Fields& fields) const {
    ++S().applying;
    // Lowers the count on leaving the function, also when replay_ throws.
    struct Done {
        ~Done() { --S().applying; }
    } done;
    replay_(fields);
}

std::string FormatNumber(double value) {
    return Shortest(value, 15, 17);
}

std::string FormatNumber(float value) {
    return Shortest(value, 6, 9);
}

std::string FormatInt(int64_t value) {
    return std::to_string(value);
}

std::optional<double> ParseNumber(std::string_view text) {
    return Parse<double>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}

std::optional<int64_t> ParseInt(std::string_view text) {
    if (text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
    return Parse<int64_t>(text);
}

// The kinds stay registered, since their constructors run only once.
void ResetForTests() {
    State& s = S();
    s.listener = nullptr;
    s.source = nullptr;
    s.applying = 0;
    s.replayDelta = 1.0 / 60;
    s.heardDelta.reset();
}

}  // namespace engine::journal
