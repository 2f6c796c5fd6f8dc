#include "engine/platform/Browser.h"

#include <string>

#include "engine/platform/UrlText.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 8192;

// Well-formed UTF-8 with no control characters (C0, DEL, C1) and no spaces.
bool CleanText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte <= 0x20 || byte == 0x7f) return false;
            ++i;
            continue;
        }
        size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
        if (length == 0 || byte > 0xf4 || i + length > text.size()) return false;
        unsigned code = byte & (0xff >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < minimum[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        // C1 controls and the Unicode spaces a browser or terminal might act on.
        if (code <= 0x9f || code == 0xa0 || code == 0x2028 || code == 0x2029) return false;
        i += length;
    }
    return true;
}

std::function<bool(std::string_view)>& Opener() {
    static std::function<bool(std::string_view)> opener;
    return opener;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength || !CleanText(url)) return false;
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    // A host is required; "user@" alone or a bare port is no host.
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // Quoted and cut short: the text may be hostile or huge.
        std::string shown(url.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        Log::Error("OpenUrl refused \"" + shown + "\": only http and https URLs are opened.");
        return false;
    }
    if (auto& opener = Opener()) return opener(url);
    return SystemOpenUrl(url);
}

void SetUrlOpener(std::function<bool(std::string_view)> opener) {
    Opener() = std::move(opener);
}

}  // namespace engine
