#pragma once

#include <string>
#include <string_view>

namespace Vorn {

// The framework's version, log prefixes, messages and errors.
struct Core {
    static constexpr const char* version = "v.1.2.0";
    static constexpr const char* coreDebugColor = "#9D68D3";
    static constexpr const char* editorDebugColor = "#00B454";

    static std::string Prefix(std::string_view name);
    static std::string Green(std::string_view message);
    static void LogEditor(std::string_view message);

    struct Message {
        static std::string Initialized(std::string_view managerName);
    };
    struct Error {
        // Raises the no-supported-service error of a manager.
        [[noreturn]] static void NoSupportedService(std::string_view managerName);
    };
};

}  // namespace Vorn
