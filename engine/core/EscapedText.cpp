/*
 * Converts text to and from a form that fits a single field of a tab-separated line. UnescapeText
 * reads back whatever EscapeText writes, and also accepts upper-case hex digits and hex escapes of
 * ordinary characters.
 */
#include "engine/core/EscapedText.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void EscapeText(std::string_view text, std::string& out) {
    static const char* hex = "0123456789abcdef";
    for (char c : text) {
        // Where char is signed, a byte such as 0xe9 would be negative and pass for a control byte;
        // unsigned, it is copied unchanged.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    // The high half comes first: byte 0x1b gives the digits 1 and b.
                    out += hex[byte >> 4];
                    out += hex[byte & 0xf];
                } else {
                    out += c;
                }
        }
    }
}

std::optional<std::string> UnescapeText(std::string_view text, std::string* problem) {
    auto fail = [&](const char* why) {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        // A raw tab or line feed here means that the text did not come from EscapeText.
        if (byte < 0x20 || byte == 0x7f) return fail("unescaped control character");
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return fail("escape at end of field");
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // With i on the x, the second digit is at i + 2, which must still lie inside the
                // text.
                if (i + 2 >= text.size()) return fail("short \\x escape");
                int high = HexDigit(text[i + 1]);
                int low = HexDigit(text[i + 2]);
                if (high < 0 || low < 0) return fail("bad \\x escape");
                // Digits 1 and b give 1 * 16 + 11 = 27.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return fail("unknown escape");
        }
    }
    return out;
}

}  // namespace engine
