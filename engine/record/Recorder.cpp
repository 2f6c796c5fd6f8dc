/*
 * Turns the inputs the journal reports into record lines and pushes them to a sink. Heard gathers
 * lines in pending_, AfterFrame adds a state check on due frames, and Flush sends the lot in one
 * write. End or a failed write leads to Stop, which unhooks from the engine and the journal; both
 * the engine and the sink must outlive the Recorder.
 */
#include "engine/record/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/record/RecordFormat.h"
#include "engine/record/StateHash.h"

namespace engine {

std::unique_ptr<FileRecordSink> FileRecordSink::Create(const std::filesystem::path& file,
                                                       std::string* problem) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (problem) *problem = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<FileRecordSink>(new FileRecordSink(file, fd));
}

FileRecordSink::~FileRecordSink() {
    ::close(fd_);
}

bool FileRecordSink::Write(std::string_view text) {
    return files::WriteAll(fd_, text);
}

bool TextRecordSink::Write(std::string_view text) {
    // Once a piece is refused, so is each later one, however small, which keeps gaps out of the
    // text.
    if (full_) return false;
    if (text_.size() + text.size() > maxBytes_) {
        full_ = true;
        return false;
    }
    text_ += text;
    return true;
}

// The header goes out before anything is registered, so if that write fails the Recorder stays
// idle. A hashEvery of 0 becomes 1, because AfterFrame divides by it.
Recorder::Recorder(Engine& engine, RecordSink& sink, std::string_view header, uint64_t hashEvery)
    : engine_(engine), sink_(sink), hashEvery_(hashEvery ? hashEvery : 1) {
    pending_ = std::string(header);
    Flush();
    if (failed_) return;
    system_ = engine_.AddSystem(FramePhase::Render, [this](const FrameTime& t) { AfterFrame(t); });
    journal::SetListener(this);
    listening_ = true;
}

Recorder::~Recorder() {
    // Keeps the lines still pending but writes no end line, so the record reads as a run that
    // never ended.
    if (listening_) Flush();
    Stop();
}

void Recorder::Heard(uint64_t step, std::string_view kind, const journal::Fields& fields) {
    pending_ += record::EntryLine(step, kind, fields);
    if (!engine_.InFrame()) Flush();
}

void Recorder::AfterFrame(const FrameTime& time) {
    if (time.frameCount % hashEvery_ == 0)
        pending_ += record::CheckLine(time.frameCount, StatePart::HashAll());
    Flush();
}

void Recorder::End() {
    if (!listening_) return;
    pending_ += record::EndLine(engine_.Time().frameCount, StatePart::HashAll());
    Flush();
    Stop();
}

void Recorder::Flush() {
    if (pending_.empty() || failed_) return;
    if (!sink_.Write(pending_)) {
        failed_ = true;
        Log::Error("The game's record could not be written on; it stops here.");
        Stop();
    }
    pending_.clear();
}

void Recorder::Stop() {
    if (system_) engine_.RemoveSystem(system_);
    system_ = 0;
    if (listening_) journal::SetListener(nullptr);
    listening_ = false;
}

}  // namespace engine
