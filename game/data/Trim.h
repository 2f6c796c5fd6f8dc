#pragma once

#include <string>
#include <string_view>

namespace game {

// Without the white space around it.
inline std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace game
