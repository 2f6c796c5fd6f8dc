/*
 * Composes the texts that managers and components put in their logs and errors;
 * Prefix("StatusList") gives "StatusList: ".
 */
#include "vorn/core/Core.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace Vorn {

std::string Core::Prefix(std::string_view name) { return std::string(name) + ": "; }

std::string Core::Green(std::string_view message) { return std::string(message); }

void Core::LogEditor(std::string_view message) {
    engine::Log::Info("<color=" + std::string(editorDebugColor) + ">Editor mode: </color>" +
                      std::string(message));
}

// The name is not used here: Manager::Log already puts the manager's prefix before the message.
std::string Core::Message::Initialized(std::string_view) { return "Initialized."; }

// Throws, so callers need no return after it.
void Core::Error::NoSupportedService(std::string_view managerName) {
    throw engine::InvalidOperationError(Prefix(managerName) + "No supported service.");
}

}  // namespace Vorn
