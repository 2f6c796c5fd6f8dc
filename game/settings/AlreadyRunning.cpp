/*
 * Lends the boot-language choice a temporary read-only preferences store, then searches the string
 * table for one key.
 */
#include "game/settings/AlreadyRunning.h"

#include "engine/platform/Locale.h"
#include "engine/platform/PrefsStore.h"
#include "game/data/GameData.h"
#include "game/settings/Settings.h"

namespace game {

std::string AlreadyRunningText(const GameData& data, std::optional<Vorn::Language> asked,
                               const std::filesystem::path& prefsFile) {
    engine::FilePrefsStore stored(prefsFile, engine::FilePrefsStore::Access::ReadOnly);
    engine::SetPrefs(&stored);
    const Vorn::Language language =
        PlayerSettings::BootLanguage(asked, engine::SystemLanguageCode());
    // The global pointer must let go of `stored` before this function returns and the local store
    // is destroyed.
    engine::SetPrefs(nullptr);
    for (const auto& text : data.strings._translations)
        if (text.Key() == "already_running") return text.Get(language);
    return "";
}

}  // namespace game
