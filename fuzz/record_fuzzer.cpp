// A record file, as a player sends it: any text either reads or is refused with a FormatError,
// and so is its start; a record that reads is written back, line by line, to a text that reads
// to the same inputs, checks and end.
#include <optional>
#include <string>

#include "app/RecordStart.h"
#include "engine/core/Errors.h"
#include "engine/record/RecordFormat.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string Written(const engine::record::Record& r) {
    std::string out = engine::record::MagicLine();
    for (const auto& h : r.header) {
        engine::journal::Fields fields{h.key};
        fields.insert(fields.end(), h.fields.begin(), h.fields.end());
        out += engine::record::Line(fields);
    }
    // Inputs and checks in the order of their lines.
    size_t e = 0, c = 0;
    while (e < r.entries.size() || c < r.checks.size()) {
        if (c == r.checks.size() ||
            (e < r.entries.size() && r.entries[e].line < r.checks[c].line)) {
            out += engine::record::EntryLine(r.entries[e].step, r.entries[e].kind,
                                             r.entries[e].fields);
            ++e;
        } else {
            // The text keeps hashes folded: what was read is what is written.
            out += engine::record::CheckLine(r.checks[c].step, r.checks[c].hashes);
            ++c;
        }
    }
    if (r.end) out += engine::record::EndLine(r.end->step, r.end->hashes);
    return out;
}

bool Same(const engine::record::Record& a, const engine::record::Record& b) {
    if (a.header.size() != b.header.size() || a.entries.size() != b.entries.size() ||
        a.checks.size() != b.checks.size() || bool(a.end) != bool(b.end))
        return false;
    for (size_t i = 0; i < a.header.size(); ++i)
        if (a.header[i].key != b.header[i].key || a.header[i].fields != b.header[i].fields)
            return false;
    for (size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].step != b.entries[i].step || a.entries[i].kind != b.entries[i].kind ||
            a.entries[i].fields != b.entries[i].fields)
            return false;
    for (size_t i = 0; i < a.checks.size(); ++i)
        if (a.checks[i].step != b.checks[i].step || a.checks[i].hashes != b.checks[i].hashes)
            return false;
    return !a.end || (a.end->step == b.end->step && a.end->hashes == b.end->hashes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::record::Record> record;
    try {
        record = engine::record::Parse(text);
    } catch (const engine::FormatError&) {
        return 0;
    }
    try {
        app::RecordStart::Read(*record);
    } catch (const engine::FormatError&) {
    }
    const std::string written = Written(*record);
    try {
        if (!Same(engine::record::Parse(written), *record))
            fuzz::Fail("a written record reads otherwise", written);
    } catch (const engine::FormatError& e) {
        fuzz::Fail(std::string("a written record does not read: ") + e.what(), written);
    }
    return 0;
}
