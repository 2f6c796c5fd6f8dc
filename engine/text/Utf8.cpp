/*
 * Decodes UTF-8 by hand: the lead byte gives the length, the first bits and the smallest value
 * that length may encode, then each continuation byte adds six bits. E2 82 AC builds up as 2,
 * 0x82, then 0x20AC.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);  // a continuation byte or 0xF8..0xFF
            ++i;
            continue;
        }
        size_t j = i + 1;
        // With E2 82 41 the loop stops at 41, giving one mark and then the letter A.
        for (; j < n && j <= i + size_t(extra); ++j) {
            if ((s[j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        if (j != i + 1 + size_t(extra)) {
            // Cut off: the bytes read so far are one bad run; the byte that broke it starts anew.
            out.push_back(kReplacementCharacter);
            i = j;
            continue;
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and becomes one
        // replacement mark.
        const bool valid = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacementCharacter);
        i = j;
    }
    return out;
}

}  // namespace engine
