#pragma once

#include <string>
#include <string_view>

namespace engine {

// The code points of a UTF-8 text. A malformed sequence (a stray continuation byte, a cut-off
// sequence, an overlong form, a surrogate or a value past U+10FFFF) becomes one U+FFFD per
// offending byte run, so bad input shows as a replacement mark and never stops the text.
std::u32string DecodeUtf8(std::string_view text);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace engine
