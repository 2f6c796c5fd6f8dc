#include <emscripten.h>

#include <string>

#include "engine/platform/web/WebPlatform.h"

// A link to a blob of the text, clicked: the browser saves it under the name given.
// clang-format off
EM_JS(int, ph_download_text, (const char* name, const char* text, int size), {
    if (typeof document === 'undefined') return 0;
    try {
        const blob = new Blob([HEAPU8.slice(text, text + size)], {type: 'text/plain'});
        const url = URL.createObjectURL(blob);
        const link = document.createElement('a');
        link.href = url;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace engine::web {

bool DownloadText(const std::string& fileName, std::string_view text) {
    return ph_download_text(fileName.c_str(), text.data(), int(text.size())) != 0;
}

}  // namespace engine::web
