/*
 * Builds a JSON string literal in one pass over the bytes. At each position Utf8Length decides the
 * path: 0 means a replacement, more than 1 means the sequence is copied whole, and 1 means an
 * ASCII character that may need an escape.
 */
#include "vorn/analytics/JsonText.h"

#include <cstdint>

namespace Vorn {
namespace {

// The length of the well-formed UTF-8 sequence at i, or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = b(i);
    size_t n;
    // Bounds for the second byte alone; some lead bytes narrow them below. Later bytes use the
    // full 0x80 to 0xBF.
    uint8_t lo = 0x80, hi = 0xBF;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // Below 0x90 the sequence would be overlong; after 0xF4, above 0x8F it would pass
        // U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    // Must come before the reads below, which would otherwise run past the end of a cut-off
    // sequence.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::string JsonText::Quote(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        uint8_t c = uint8_t(text[i]);
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\\ufffd";
            // Skips one byte, not the expected length, so valid text right after a bad byte
            // survives. A text ending in E2 82 gives two replacements.
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(char(c));
                }
        }
        ++i;
    }
    out.push_back('"');
    return out;
}

}  // namespace Vorn
