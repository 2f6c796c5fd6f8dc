/*
 * Turns records into text and back. The writers gather fields and pass them to Line, which escapes
 * and joins them; Parse cuts the text into lines, has Split undo the escaping, and sorts each line
 * after the first into header, entries, checks or end. Inputs are checked against their journal
 * Kind while reading, which is why Player can apply them without testing again. The first mistake
 * throws, so a caller never gets half a record.
 */
#include "engine/record/RecordFormat.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/EscapedText.h"
#include "engine/record/StateHash.h"

namespace engine::record {
namespace {

[[noreturn]] void Fail(size_t line, const std::string& why) {
    throw FormatError("line " + std::to_string(line) + ": " + why);
}

// Returns at least one field, so Parse may read fields[0] without a test. Two tabs in a row, or a
// tab at the end, give an empty field.
std::vector<std::string> Split(std::string_view line, size_t number) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(
            start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        std::string problem;
        // Unescaping comes after the cut, so a tab that was escaped inside a field does not divide
        // it.
        auto text = UnescapeText(field, &problem);
        if (!text) Fail(number, problem);
        fields.push_back(std::move(*text));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Reads what AddHashes writes: "units=0000001f" becomes the name "units" and the value 31. Only
// eight lower-case digits pass, so the value fits in 32 bits, the folded form.
Hashes ReadHashes(const std::vector<std::string>& fields, size_t from, size_t number) {
    Hashes hashes;
    for (size_t i = from; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        const size_t eq = f.find('=');
        const std::string_view hex =
            eq == std::string::npos ? "" : std::string_view(f).substr(eq + 1);
        uint64_t value = 0;
        bool ok = eq != std::string::npos && eq > 0 && hex.size() == 8;
        for (char c : hex) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) ok = false;
            // A bad digit counts as 0 only to let the loop go on; ok is false by then and the
            // value is dropped.
            value = value * 16 + uint64_t(digit < 0 ? 0 : digit);
        }
        if (!ok) Fail(number, "'" + f + "' is not a part's name and hash");
        hashes.emplace_back(f.substr(0, eq), value);
    }
    return hashes;
}

void AddHashes(journal::Fields& fields, const Hashes& hashes) {
    for (const auto& [name, hash] : hashes) fields.push_back(name + "=" + HashText(hash));
}

}  // namespace

const HeaderLine* Record::Find(std::string_view key) const {
    for (const auto& h : header)
        if (h.key == key) return &h;
    return nullptr;
}

// Steps rise through both lists, so the last element of each is its highest. The end line is not
// counted, and a record with neither inputs nor checks gives 0.
uint64_t Record::LastStep() const {
    uint64_t last = 0;
    if (!entries.empty()) last = entries.back().step;
    if (!checks.empty()) last = std::max(last, checks.back().step);
    return last;
}

std::string Line(const journal::Fields& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '\t';
        EscapeText(fields[i], out);
    }
    out += '\n';
    return out;
}

std::string MagicLine() {
    return Line({std::string(kMagic), std::to_string(kVersion)});
}

std::string EntryLine(uint64_t step, std::string_view kind, const journal::Fields& fields) {
    journal::Fields all{std::to_string(step), std::string(kind)};
    all.insert(all.end(), fields.begin(), fields.end());
    return Line(all);
}

// Has the shape of an input line with kHash as its kind. Parse tests for that word before it looks
// up a Kind, so a Kind of that name could not be read back.
std::string CheckLine(uint64_t step, const Hashes& hashes) {
    journal::Fields all{std::to_string(step), std::string(kHash)};
    AddHashes(all, hashes);
    return Line(all);
}

std::string EndLine(uint64_t frames, const Hashes& hashes) {
    journal::Fields all{std::string(kEnd), std::to_string(frames)};
    AddHashes(all, hashes);
    return Line(all);
}

// One pass with three things carried along: the line number for messages, whether a frame line has
// been seen (after which no header line may follow), and the last step, which may not fall.
Record Parse(std::string_view text) {
    Record record;
    size_t number = 0, position = 0;
    bool body = false;
    uint64_t lastStep = 0;
    while (position < text.size()) {
        ++number;
        const size_t lineEnd = text.find('\n', position);
        if (lineEnd == std::string_view::npos) Fail(number, "the line is cut off (no line feed)");
        const std::string_view line = text.substr(position, lineEnd - position);
        position = lineEnd + 1;
        if (line.empty()) Fail(number, "the line is empty");
        auto fields = Split(line, number);

        if (number == 1) {
            if (fields[0] != kMagic || fields.size() != 2)
                throw FormatError("not a record of this game");
            // Compared as text, so "01" is refused as well.
            if (fields[1] != std::to_string(kVersion))
                throw FormatError("a record of format version " + fields[1] +
                                  "; this build reads version " + std::to_string(kVersion));
            continue;
        }
        // Stands before the test for kEnd, so a second end line is refused too.
        if (record.end) Fail(number, "a line after the end line");
        if (fields[0] == kEnd) {
            const auto frames = fields.size() > 1 ? journal::ParseInt(fields[1]) : std::nullopt;
            if (!frames || *frames < 0) Fail(number, "the end line has no number of frames");
            // Inputs taken during the quit carry the step after the last frame: with 600 frames a
            // last step of 601 passes and 602 fails.
            if (uint64_t(*frames) + 1 < lastStep)
                Fail(number, "the end comes before frame " + std::to_string(lastStep));
            record.end = Check{number, uint64_t(*frames), ReadHashes(fields, 2, number)};
            continue;
        }
        // A first field that reads as a whole number makes a frame line, so a header key must not
        // look like one, nor be the word "end".
        const auto step = journal::ParseInt(fields[0]);
        if (!step) {
            if (body) Fail(number, "'" + fields[0] + "' is not a frame number");
            record.header.push_back({number, fields[0], {fields.begin() + 1, fields.end()}});
            continue;
        }
        body = true;
        if (*step < 0) Fail(number, "frame " + fields[0] + " is before the first");
        // An equal step passes, because a frame may have several inputs and a check.
        if (uint64_t(*step) < lastStep)
            Fail(number, "frame " + fields[0] + " is before frame " + std::to_string(lastStep) +
                             " of the line above");
        lastStep = uint64_t(*step);
        if (fields.size() < 2) Fail(number, "the line names no input");
        if (fields[1] == kHash) {
            record.checks.push_back({number, lastStep, ReadHashes(fields, 2, number)});
            continue;
        }
        const journal::Kind* kind = journal::Kind::Find(fields[1]);
        if (!kind) Fail(number, "unknown input '" + fields[1] + "'");
        journal::Fields inputs(fields.begin() + 2, fields.end());
        // Must pass before the entry is kept: a Kind's replay function may use its fields
        // untested, as the one for "dt" does.
        if (auto problem = kind->Problem(inputs); !problem.empty()) Fail(number, problem);
        record.entries.push_back({number, lastStep, fields[1], std::move(inputs)});
    }
    if (number == 0) throw FormatError("the file is empty");
    record.lines = number;
    return record;
}

}  // namespace engine::record
