#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text kept on one line of a line-based file with tab-separated fields: backslash, tab, line
// feed and carriage return become \\ \t \n \r, other control bytes \xHH.
void EscapeText(std::string_view text, std::string& out);
// The text back; none (and why in `problem`) for a control byte left unescaped, an escape cut
// short or one that is not among the above.
std::optional<std::string> UnescapeText(std::string_view text, std::string* problem = nullptr);

}  // namespace engine
