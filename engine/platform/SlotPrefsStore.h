#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PrefsStore.h"

namespace engine {

// One named place that holds a text: where a SlotPrefsStore keeps its values (the browser's
// local storage in the web build).
class PrefsSlot {
public:
    virtual ~PrefsSlot() = default;
    // None when nothing is stored.
    virtual std::optional<std::string> Read() const = 0;
    // False when the text could not be stored (storage full or refused).
    virtual bool Write(std::string_view text) = 0;
    // Keeps an unreadable text somewhere of its own, so a bad store loses nothing.
    virtual void KeepAside(std::string_view text) = 0;
};

// A store kept as one text (prefs_format) in a slot. The text is read at construction;
// changes stay in memory until Flush writes the whole text. An unreadable text is kept aside
// by the slot, with an error in the log, and the store starts empty.
class SlotPrefsStore : public PrefsStore {
public:
    explicit SlotPrefsStore(std::unique_ptr<PrefsSlot> slot);

    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::string GetString(std::string_view key, std::string_view fallback = "") const override {
        return values_.GetString(key, fallback);
    }
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override {
        return values_.GetInt(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override {
        values_.Set(key, std::string(value));
    }
    void SetInt(std::string_view key, int32_t value) override { values_.Set(key, value); }
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    // Logs an error and keeps the values in memory when the slot refuses the text.
    bool Flush() override;
    std::string Snapshot() const override { return prefs_format::Write(values_); }

private:
    std::unique_ptr<PrefsSlot> slot_;
    PrefsMap values_;
};

// A slot in memory (tests, and a browser without storage).
class MemoryPrefsSlot : public PrefsSlot {
public:
    std::optional<std::string> text;
    std::optional<std::string> keptAside;
    bool refuseWrites = false;

    std::optional<std::string> Read() const override { return text; }
    bool Write(std::string_view t) override {
        if (refuseWrites) return false;
        text = std::string(t);
        return true;
    }
    void KeepAside(std::string_view t) override { keptAside = std::string(t); }
};

}  // namespace engine
