/*
 * Passes each log line to one process-wide sink, which is the default printer until another is
 * installed. A capture swaps itself in on construction and puts the earlier sink back on
 * destruction, so nested captures must end in reverse order of creation. Nothing here locks, so
 * logging and sink changes need to stay on one thread.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

bool quiet = false;

void DefaultSink(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) {
        // A view need not end in NUL, so its length is passed as the precision.
        std::fprintf(stderr, "[error] %.*s\n", int(message.size()), message.data());
    } else if (!quiet) {
        std::fprintf(stdout, "%.*s\n", int(message.size()), message.data());
        std::fflush(stdout);
    }
}

// Built on first use, so logging during another file's static initialization still finds a sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& sink = CurrentSink();
    // An empty sink drops the line; calling an empty std::function would throw.
    if (sink) sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetQuiet(bool q) {
    quiet = q;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, so it must not stay installed after the object
    // goes.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
}

}  // namespace engine
