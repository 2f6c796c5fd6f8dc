/*
 * Chooses the process-wide HTTP client and recognises web URLs. Http looks at the pointer on each
 * call, so SetHttp affects later calls but not references already handed out.
 */
#include "engine/platform/Http.h"

#include "engine/platform/UrlText.h"

namespace engine {
namespace {

HttpClient*& CurrentHttp() {
    static HttpClient* current = nullptr;
    return current;
}

}  // namespace

// Folds text but not prefix, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsHttpUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

HttpClient& Http() {
    if (HttpClient* current = CurrentHttp()) return *current;
    return PlatformHttp();
}

void SetHttp(HttpClient* client) {
    CurrentHttp() = client;
}

}  // namespace engine
