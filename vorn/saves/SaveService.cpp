#include "vorn/saves/SaveService.h"

#include "engine/platform/PrefsStore.h"
#include "vorn/core/Environment.h"

namespace Vorn {

bool LocalPrefs_SaveService::supported() const {
    return !_onlyEditor || Environment::editor();
}

std::string LocalPrefs_SaveService::GetData() {
    return engine::Prefs().GetString(kDataKey);
}

void LocalPrefs_SaveService::Commit(const std::string& data, Completion onCommited) {
    auto& prefs = engine::Prefs();
    prefs.SetString(kDataKey, data);
    // A flush that did not reach the disk is reported, not passed off as a success.
    bool ok = prefs.Flush();
    if (onCommited) onCommited(ok);
}

}  // namespace Vorn
