/*
 * Keeps the run's record as text in memory and copies it whole into browser storage under the
 * run's own key. The constructor claims a number and clears out old runs, Write appends, and the
 * Store methods save a copy. An index of numbers, oldest first, is what finds the records again at
 * the next start.
 */
#include "app/WebRecords.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/RecordFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/record/Journal.h"
#include "engine/record/RecordFormat.h"
#include "engine/record/StateHash.h"

namespace app {
namespace {

constexpr const char* kIndexKey = "portal-horde-records";
constexpr const char* kRecordKey = "portal-horde-record:";

// Words that are not positive whole numbers are skipped: "3 x 4" gives 3 and 4. A missing index
// reads as empty.
std::vector<uint64_t> ReadIndex() {
    std::vector<uint64_t> numbers;
    std::istringstream in(engine::web::ReadStorage(kIndexKey).value_or(""));
    for (std::string word; in >> word;)
        if (auto n = engine::journal::ParseInt(word); n && *n > 0) numbers.push_back(uint64_t(*n));
    return numbers;
}

void WriteIndex(const std::vector<uint64_t>& numbers) {
    std::string text;
    for (uint64_t n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    engine::web::WriteStorage(kIndexKey, text);
}

std::string KeyOf(uint64_t number) {
    return kRecordKey + std::to_string(number);
}

}  // namespace

WebRecords::WebRecords() {
    std::vector<uint64_t> older = ReadIndex();
    // Relies on the newest number being last: after "4 5 6" this run is 7.
    number_ = older.empty() ? 1 : older.back() + 1;
    key_ = KeyOf(number_);
    std::vector<uintmax_t> sizes;
    for (uint64_t n : older)
        sizes.push_back(engine::web::ReadStorage(KeyOf(n)).value_or("").size());
    // The current run counts as size 0, having written nothing yet.
    const auto drop = RecordFolder::ToDrop(sizes, 0, RecordFolder::kKeep, kMaxChars);
    std::vector<uint64_t> kept;
    for (size_t i = 0; i < older.size(); ++i) {
        if (std::find(drop.begin(), drop.end(), i) != drop.end())
            engine::web::RemoveStorage(KeyOf(older[i]));
        else
            kept.push_back(older[i]);
    }
    kept.push_back(number_);
    WriteIndex(kept);
}

// Takes a text whole or not at all. Once one is refused, `full_` turns away shorter ones too, so
// the record has no gap in it.
bool WebRecords::Write(std::string_view text) {
    // Room for the end line, whatever comes.
    if (full_ || text_.size() + text.size() + 512 > kMaxChars) {
        full_ = true;
        return false;
    }
    text_ += text;
    return true;
}

// The end line goes on the copy and not into `text_`, so the run can go on writing after it.
std::string WebRecords::Text(const engine::Engine& engine) const {
    return text_ + engine::record::EndLine(engine.Time().frameCount, engine::StatePart::HashAll());
}

void WebRecords::Store(const engine::Engine& engine) {
    // `stored_` starts at SIZE_MAX, which no text length equals, so the first call gets past this.
    if (stored_ == text_.size()) return;
    if (!engine::web::WriteStorage(key_, Text(engine))) {
        if (stored_ != 0)
            engine::Log::Error("The game's record could not be stored in the browser.");
        // Zero marks a failed store: later calls try again once there is text, but a row of
        // failures is logged once.
        stored_ = 0;
        return;
    }
    stored_ = text_.size();
}

void WebRecords::StoreNowAndThen(const engine::Engine& engine, double steadySeconds) {
    if (steadySeconds - lastStore_ < kStoreSeconds) return;
    // Moved on even if the store fails, so the next try waits kStoreSeconds and does not come at
    // the next frame.
    lastStore_ = steadySeconds;
    Store(engine);
}

}  // namespace app
