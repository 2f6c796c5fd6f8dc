#pragma once

#include <cstdint>
#include <set>

#include "engine/platform/PrefsStore.h"

namespace engine {

// A store in front of another whose flushes are part of a record: the journal hears each one
// that failed, by its number in the run, and during a replay a flush reports what the record
// says (the store behind still writes).
class JournaledPrefs : public PrefsStore {
public:
    explicit JournaledPrefs(PrefsStore& store);
    ~JournaledPrefs() override;
    JournaledPrefs(const JournaledPrefs&) = delete;
    JournaledPrefs& operator=(const JournaledPrefs&) = delete;

    bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
    std::string GetString(std::string_view key, std::string_view fallback = "") const override {
        return store_.GetString(key, fallback);
    }
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override {
        return store_.GetInt(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override {
        store_.SetString(key, value);
    }
    void SetInt(std::string_view key, int32_t value) override { store_.SetInt(key, value); }
    void DeleteKey(std::string_view key) override { store_.DeleteKey(key); }
    void DeleteAll() override { store_.DeleteAll(); }
    bool Flush() override;
    std::string Snapshot() const override { return store_.Snapshot(); }

    int64_t Flushes() const { return flushes_; }
    bool LastFlushSucceeded() const { return lastOk_; }

private:
    friend struct JournaledPrefsReplay;
    PrefsStore& store_;
    int64_t flushes_ = 0;
    bool lastOk_ = true;
    std::set<int64_t> failing_;  // a replay's flushes that failed when recorded
};

}  // namespace engine
