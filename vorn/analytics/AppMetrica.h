#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vorn/analytics/EventParameters.h"

namespace Vorn {

// Our stand-in for the mobile analytics SDK: it accepts reports into a buffer and, when asked
// to send the buffer, appends one JSON line per event to its file:
//   {"event": "stage_clear", "params": {"stage": 1, "days since reg": 0}}
// Lines are appended whole or not at all; a buffer that could not be written stays for the
// next send, and a torn last line left by an earlier run is cut off at activation.
class AppMetrica {
public:
    // Past this many buffered events the buffer is sent on the next report.
    static constexpr size_t kMaxBuffered = 100;

    // The shared instance; absent until activated.
    static AppMetrica* Instance();
    // Makes the shared instance write to the file (replacing an earlier one, after sending
    // its buffer).
    static void Activate(std::filesystem::path file);
    // Sends the buffer and forgets the shared instance.
    static void Deactivate();
    // Forgets the shared instance and its buffer without writing anything.
    static void ResetForTests() { Shared().reset(); }

    explicit AppMetrica(std::filesystem::path file) : file_(std::move(file)) {}

    void ReportEvent(const std::string& eventName, const EventParameters& parameters);
    // Appends the buffered events to the file; false (with an error line) when that failed.
    bool SendEventsBuffer();

    size_t BufferedCount() const { return buffer_.size(); }
    const std::filesystem::path& File() const { return file_; }

    static std::string EventLine(const std::string& eventName, const EventParameters& parameters);

private:
    static std::unique_ptr<AppMetrica>& Shared();

    std::filesystem::path file_;
    std::vector<std::string> buffer_;
};

}  // namespace Vorn
