/*
 * Numbers the flushes of a run from 1 and notes the failed ones in the journal; in a replay the
 * noted numbers fill a set that decides what the flush of the same number reports.
 */
#include "engine/platform/JournaledPrefs.h"

#include "engine/record/Journal.h"

namespace engine {
namespace {

JournaledPrefs* current = nullptr;

}  // namespace

struct JournaledPrefsReplay {
    static void Fail(int64_t flush) {
        if (current) current->failing_.insert(flush);
    }
};

namespace {

const journal::Kind kFlushFailed(
    "flush-failed", "i",
    [](const journal::Fields& f) { JournaledPrefsReplay::Fail(*journal::ParseInt(f[0])); },
    [](const journal::Fields& f) { return *journal::ParseInt(f[0]) > 0; });

}  // namespace

JournaledPrefs::JournaledPrefs(PrefsStore& store) : store_(store) {
    current = this;
}

JournaledPrefs::~JournaledPrefs() {
    if (current == this) current = nullptr;
}

bool JournaledPrefs::Flush() {
    const int64_t number = ++flushes_;
    bool ok = store_.Flush();
    // Erasing uses the number up: a record holding 3 fails the third flush and no other.
    if (journal::Replaying()) ok = failing_.erase(number) == 0;
    lastOk_ = ok;
    if (!ok) journal::Note(kFlushFailed.name(), {journal::FormatInt(number)});
    return ok;
}

}  // namespace engine
