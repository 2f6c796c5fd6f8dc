/*
 * Loads the slot's text once at construction; setters then change only memory, and Flush writes
 * the whole map back.
 */
#include "engine/platform/SlotPrefsStore.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine {

SlotPrefsStore::SlotPrefsStore(std::unique_ptr<PrefsSlot> slot) : slot_(std::move(slot)) {
    auto text = slot_->Read();
    if (!text) return;
    try {
        values_ = prefs_format::Read(*text);
    } catch (const FormatError& error) {
        // Handed over before anything else, because the next successful Flush overwrites the slot.
        slot_->KeepAside(*text);
        Log::Error(std::string("Stored preferences are unreadable (") + error.what() +
                   "); kept aside, starting empty.");
        values_.Clear();
    }
}

bool SlotPrefsStore::Flush() {
    if (slot_->Write(prefs_format::Write(values_))) return true;
    Log::Error("Preferences could not be stored; they are kept until the next flush.");
    return false;
}

}  // namespace engine
