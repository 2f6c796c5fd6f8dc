#pragma once

#include <string>
#include <string_view>

namespace Vorn {

struct JsonText {
    // The text as a JSON string, quotes included: quote, backslash and control characters are
    // escaped, and bytes that are not UTF-8 become U+FFFD, so any input gives valid JSON.
    static std::string Quote(std::string_view text);
};

}  // namespace Vorn
