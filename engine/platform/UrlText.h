#pragma once

#include <string_view>

namespace engine {

// Whether text begins with the lower-case ASCII prefix, letters compared without case (URL
// schemes are case-insensitive).
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace engine
