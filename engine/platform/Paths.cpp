/*
 * Works out where the game's data, assets and fonts lie, without creating or checking the
 * directories. Each lookup tries its override first, then the environment or the build's setting,
 * then a fixed fallback, and does so afresh on every call. The overrides are function-local
 * statics shared by a setter and its getter, and an empty path means that none is set.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr const char* kAppFolder = "portal-horde";

std::filesystem::path& DataOverride() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path& AssetsOverride() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path& FontsOverride() {
    static std::filesystem::path path;
    return path;
}

// An environment path counts only when absolute (as the XDG rules say).
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    // A relative value is treated like an unset one, so the caller moves on to its next choice.
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeDirectory() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    // No usable $HOME (some service managers): ask the user database.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, and then 16384 bytes are used.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // The call can return 0 and still leave result null, when the user has no entry. The strings
    // of an entry lie in buffer, so the path must be copied out before this function returns.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DataDirectory() {
    if (!DataOverride().empty()) return DataOverride();
    std::filesystem::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg / kAppFolder;
    std::filesystem::path home = HomeDirectory();
    if (!home.empty()) return home / ".local" / "share" / kAppFolder;
    // With no home at all the data goes under the current directory.
    return std::filesystem::path(".") / kAppFolder;
}

void SetDataDirectory(std::filesystem::path directory) {
    DataOverride() = std::move(directory);
}

std::filesystem::path AssetsDirectory() {
    if (!AssetsOverride().empty()) return AssetsOverride();
#ifdef PH_ASSETS_DIR
    return std::filesystem::path(PH_ASSETS_DIR);
#else
    return std::filesystem::path("assets");
#endif
}

void SetAssetsDirectory(std::filesystem::path directory) {
    AssetsOverride() = std::move(directory);
}

std::filesystem::path FontsDirectory() {
    if (!FontsOverride().empty()) return FontsOverride();
#ifdef PH_FONTS_DIR
    return std::filesystem::path(PH_FONTS_DIR);
#else
    // Follows SetAssetsDirectory, so moving the assets moves the fonts too unless they have a
    // directory of their own.
    return AssetsDirectory() / "fonts";
#endif
}

void SetFontsDirectory(std::filesystem::path directory) {
    FontsOverride() = std::move(directory);
}

std::filesystem::path SystemFontsDirectory() {
#ifdef PH_SYSTEM_FONTS_DIR
    return std::filesystem::path(PH_SYSTEM_FONTS_DIR);
#else
    return std::filesystem::path("/usr/share/fonts/truetype/dejavu");
#endif
}

}  // namespace engine
