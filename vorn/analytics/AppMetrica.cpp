/*
 * Turns reported events into JSON lines, gathers them in memory and appends them to a file in
 * batches. Activate creates the shared instance and Deactivate sends what is left before dropping
 * it. ReportEvent formats an event at once, so later changes to its parameters do not reach the
 * buffer. A batch leaves the buffer only after it has been written.
 */
#include "vorn/analytics/AppMetrica.h"

#include <cmath>
#include <optional>
#include <system_error>

#include "engine/core/Invariant.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "vorn/analytics/JsonText.h"

namespace Vorn {
namespace {

// The stored type picks the overload: the number 1 goes out bare as 1, the string "1" in quotes.
std::string JsonValue(const EventParameters::Value& value) {
    struct Visitor {
        std::string operator()(int32_t v) const { return engine::Invariant::FormatInt(v); }
        std::string operator()(float v) const {
            // JSON has no infinities or NaN; those go as their text.
            std::string text = engine::Invariant::FormatFloat(v);
            return std::isfinite(v) ? text : JsonText::Quote(text);
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return JsonText::Quote(v); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

std::unique_ptr<AppMetrica>& AppMetrica::Shared() {
    static std::unique_ptr<AppMetrica> shared;
    return shared;
}

AppMetrica* AppMetrica::Instance() {
    return Shared().get();
}

void AppMetrica::Activate(std::filesystem::path file) {
    // The former instance writes its buffer first; it may use the same file, which is checked and
    // reopened for appending below.
    Deactivate();
    // A run that died mid-append (or a full disk under an older build) left half a line;
    // the next line must not be joined to it.
    if (std::optional<size_t> dropped = engine::files::DropTornLastLine(file); dropped && *dropped)
        engine::Log::Error("AppMetrica: dropped a torn last line of " + std::to_string(*dropped) +
                           " bytes from '" + file.string() + "'.");
    Shared() = std::make_unique<AppMetrica>(std::move(file));
}

void AppMetrica::Deactivate() {
    if (auto& shared = Shared()) {
        if (shared->BufferedCount() > 0) shared->SendEventsBuffer();
        shared.reset();
    }
}

std::string AppMetrica::EventLine(const std::string& eventName, const EventParameters& parameters) {
    std::string line = "{\"event\": " + JsonText::Quote(eventName) + ", \"params\": {";
    bool first = true;
    for (const auto& [key, value] : parameters.Entries()) {
        if (!first) line += ", ";
        first = false;
        line += JsonText::Quote(key) + ": " + JsonValue(value);
    }
    return line + "}}";
}

void AppMetrica::ReportEvent(const std::string& eventName, const EventParameters& parameters) {
    buffer_.push_back(EventLine(eventName, parameters));
    // The 100th report triggers the send. If that fails the lines stay, so report 101 tries again
    // with all of them.
    if (buffer_.size() >= kMaxBuffered) SendEventsBuffer();
}

bool AppMetrica::SendEventsBuffer() {
    if (buffer_.empty()) return true;
    std::error_code ec;
    // The error code keeps a failure here from throwing; the result of the append below decides
    // whether the send worked.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string text;
    for (const auto& line : buffer_) text += line + "\n";
    // Whole lines or nothing: a short write on a full disk is cut back off.
    if (std::string problem = engine::files::AppendWhole(file_, text); !problem.empty()) {
        engine::Log::Error("AppMetrica: cannot append the events (" + problem +
                           "); they stay buffered.");
        return false;
    }
    // Clearing only now means that a failed batch is kept and a written one is not sent twice.
    buffer_.clear();
    return true;
}

}  // namespace Vorn
