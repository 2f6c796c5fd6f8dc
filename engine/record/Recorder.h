#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/record/Journal.h"

namespace engine {

// Where a record's text goes, a piece at a time.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // False when the text could not be kept.
    virtual bool Write(std::string_view text) = 0;
};

// A new file; every piece reaches the system when written, so a crash loses nothing written.
class FileRecordSink : public RecordSink {
public:
    // None, and why in `problem`, when the file cannot be made.
    static std::unique_ptr<FileRecordSink> Create(const std::filesystem::path& file,
                                                  std::string* problem = nullptr);
    ~FileRecordSink() override;
    bool Write(std::string_view text) override;
    const std::filesystem::path& File() const { return file_; }

private:
    FileRecordSink(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_;
};

// Keeps the text in memory, up to a size: a record that outgrows it stops at its last whole
// line, still a record of the game up to there.
class TextRecordSink : public RecordSink {
public:
    explicit TextRecordSink(size_t maxBytes = SIZE_MAX) : maxBytes_(maxBytes) {}
    bool Write(std::string_view text) override;
    const std::string& Text() const { return text_; }
    bool Full() const { return full_; }

private:
    size_t maxBytes_;
    std::string text_;
    bool full_ = false;
};

// Writes a record of the game as it runs: the header at once, then every input the journal
// hears and the state's hashes every so many frames. The inputs of a frame are written at its
// end, those between frames at once. Listens from construction to End or destruction.
class Recorder : public journal::Listener {
public:
    // `header`: the magic line and the header lines, as RecordFormat writes them.
    Recorder(Engine& engine, RecordSink& sink, std::string_view header, uint64_t hashEvery);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Heard(uint64_t step, std::string_view kind, const journal::Fields& fields) override;
    // The end line (the frames run and the state now) after what is pending; stops listening.
    void End();
    // A write failed: the record stops there (the game goes on).
    bool Failed() const { return failed_; }

private:
    void AfterFrame(const FrameTime& time);
    void Flush();
    void Stop();

    Engine& engine_;
    RecordSink& sink_;
    uint64_t hashEvery_;
    Engine::SystemId system_ = 0;
    std::string pending_;
    bool listening_ = false;
    bool failed_ = false;
};

}  // namespace engine
