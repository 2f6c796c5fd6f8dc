#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Key-value preferences: texts and 32-bit integers by key. A key holds one kind of value at a
// time; reading it as the other kind gives the fallback. Main thread only.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes to permanent storage; false (with an error line) when that failed.
    virtual bool Flush() = 0;
    // Every key and value held now, as the text form below writes them (a record's start).
    virtual std::string Snapshot() const = 0;
};

// The values both stores keep in memory.
class PrefsMap {
public:
    using Value = std::variant<std::string, int32_t>;
    using Map = std::map<std::string, Value, std::less<>>;

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::string GetString(std::string_view key, std::string_view fallback) const;
    int32_t GetInt(std::string_view key, int32_t fallback) const;
    void Set(std::string_view key, Value value);
    void Erase(std::string_view key);
    void Clear() { values_.clear(); }
    const Map& Values() const { return values_; }

private:
    Map values_;
};

// Keeps everything in memory; Flush only counts. The default store and the one tests use.
class MemoryPrefsStore : public PrefsStore {
public:
    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    bool Flush() override {
        ++flushCount_;
        return true;
    }
    std::string Snapshot() const override;

    int FlushCount() const { return flushCount_; }

private:
    PrefsMap values_;
    int flushCount_ = 0;
};

// A store kept in one file. The file is read at construction; changes stay in memory until
// Flush, which replaces the file atomically (temp file, fsync, rename, fsync of the directory),
// so a crash at any instant leaves either the old or the new content. The file a flush
// replaces is kept as the previous generation, "<file>.previous".
//
// A file that cannot be parsed, is larger than kMaxFileBytes or is no regular file is moved
// aside to "<file>.corrupt-<n>" (the first free n) with an error in the log, and the store
// starts from the previous generation, which takes the file's place, or empty when that one
// does not read either. A missing file is an empty store. A read-only store only reads: it
// moves nothing and its Flush writes nothing.
class FilePrefsStore : public PrefsStore {
public:
    // Far above anything the game keeps; a file this big is not ours.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    enum class Access { ReadWrite, ReadOnly };

    explicit FilePrefsStore(std::filesystem::path file, Access access = Access::ReadWrite);

    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    // Leaves the previous file in place when the write fails or the text would exceed
    // kMaxFileBytes. The first failure is logged, then every kFailuresPerReport-th in a row
    // with its count, and the first success after them.
    bool Flush() override;
    std::string Snapshot() const override;
    static constexpr int kFailuresPerReport = 100;
    int FailedFlushesInARow() const { return failedInARow_; }

    static constexpr const char* kPreviousSuffix = ".previous";
    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path PreviousFile() const;
    // Why the file did not load (empty when it did, or when there was none), also when the
    // previous generation served instead.
    const std::string& LoadProblem() const { return loadProblem_; }
    // Whether the last Flush reached permanent storage (true before any Flush).
    bool LastFlushSucceeded() const { return lastFlushOk_; }

private:
    void Load();
    // Empty, or why the file was not written.
    std::string WriteFile();

    std::filesystem::path file_;
    Access access_;
    PrefsMap values_;
    bool lastFlushOk_ = true;
    int failedInARow_ = 0;
    std::string loadProblem_;
    // The file on disk is one that read or that a flush wrote: worth keeping as the previous
    // generation.
    bool fileReads_ = false;
};

// The text form of a store, shared by the file store and anything else that persists one.
//
//   portal-horde-prefs 1
//   s <key> <value>        a text value
//   i <key> <value>        a 32-bit integer in decimal
//   end <entry count>
//
// Fields are separated by one tab, lines end with a line feed. Keys and text values escape
// backslash, tab, line feed and carriage return as \\ \t \n \r and other control bytes as
// \xHH, so every entry stays on one line. The end line makes a cut-off file detectable, so
// the reader also takes what an editor may leave: a UTF-8 byte-order mark, CRLF line ends,
// no line feed after the last line.
namespace prefs_format {
std::string Write(const PrefsMap& values);
// Throws FormatError saying what is wrong and on which line.
PrefsMap Read(std::string_view text);
}  // namespace prefs_format

// The process-wide store (a built-in MemoryPrefsStore until one is set). Not owned.
PrefsStore& Prefs();
// nullptr restores the built-in memory store.
void SetPrefs(PrefsStore* store);

}  // namespace engine
