/*
 * Keeps texts in the browser's local storage and offers one key of it as a PrefsSlot. Calls go
 * from the slot through ReadStorage and WriteStorage to small JavaScript functions, which catch
 * what the storage throws and return 0 instead. Text crosses as zero-terminated UTF-8; a text read
 * comes back in a malloc'd buffer that ReadStorage copies and frees.
 */
#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/web/WebPlatform.h"

// Local storage may be missing or throw (private windows, a full quota); such a storage reads
// as empty and refuses writes.
// clang-format off
EM_JS(char*, ph_storage_read, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        // A stored empty text is not null: it gets a one-byte buffer, so Read gives an empty
        // string, not none.
        if (v === null) return 0;
        // Counts UTF-8 bytes, not characters, plus the closing zero: "é" needs 2 + 1 = 3.
        var size = lengthBytesUTF8(v) + 1;
        var p = _malloc(size);
        stringToUTF8(v, p, size);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, ph_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, ph_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

namespace engine::web {
namespace {

class LocalStorage : public PrefsSlot {
public:
    explicit LocalStorage(std::string key) : key_(std::move(key)) {}

    std::optional<std::string> Read() const override { return ReadStorage(key_); }
    bool Write(std::string_view text) override { return WriteStorage(key_, text); }
    void KeepAside(std::string_view text) override {
        // The first free "<key>.corrupt-<n>": a kept copy is never replaced.
        for (int n = 1; n < 1000; ++n) {
            const std::string aside = key_ + ".corrupt-" + std::to_string(n);
            // With copies 1 and 2 present, the text goes to ".corrupt-3"; once 999 exist, nothing
            // more is kept.
            if (!ReadStorage(aside)) {
                WriteStorage(aside, text);
                return;
            }
        }
    }

private:
    std::string key_;
};

}  // namespace

std::optional<std::string> ReadStorage(const std::string& key) {
    char* p = ph_storage_read(key.c_str());
    if (!p) return std::nullopt;
    std::string text(p);
    std::free(p);
    return text;
}

bool WriteStorage(const std::string& key, std::string_view text) {
    return ph_storage_write(key.c_str(), std::string(text).c_str()) != 0;
}

void RemoveStorage(const std::string& key) {
    ph_storage_remove(key.c_str());
}

std::unique_ptr<PrefsSlot> LocalStorageSlot(const std::string& key) {
    return std::make_unique<LocalStorage>(key);
}

}  // namespace engine::web
