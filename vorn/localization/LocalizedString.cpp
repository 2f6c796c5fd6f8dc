#include "vorn/localization/LocalizedString.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vorn/localization/Localization.h"

namespace Vorn {

void LocalizedString::SetKey(const std::string& key, bool useToken) {
    _key = key;
    _useToken = useToken;
    UpdateValue();
}

void LocalizedString::Subscribe() {
    Localization::onChangeLanguage.Add(this, &LocalizedString::UpdateValue);
    if (_useToken) Localization::onUpdateToken.Add(this, &LocalizedString::UpdateValue);
}

void LocalizedString::Unsubscribe() {
    Localization::onChangeLanguage.Remove(this, &LocalizedString::UpdateValue);
    // Removed whatever the flag says now: SetKey may have changed it since the subscription.
    Localization::onUpdateToken.Remove(this, &LocalizedString::UpdateValue);
}

void LocalizedString::UpdateValue() {
    if (_key.empty()) return;
    // Caught here, so one bad key does not stop the other labels of the same change.
    try {
        text()->text(Localization::GetString(_key, _useToken));
    } catch (const engine::Error& e) {
        engine::Log::Error("LocalizedString on '" + Object().Name() + "': " + e.what());
    }
}

void LocalizedSprite::Subscribe() {
    Localization::onChangeLanguage.Add(this, &LocalizedSprite::UpdateValue);
}

void LocalizedSprite::Unsubscribe() {
    Localization::onChangeLanguage.Remove(this, &LocalizedSprite::UpdateValue);
}

void LocalizedSprite::UpdateValue() {
    if (_onUpdate.Empty()) return;
    try {
        _onUpdate.Invoke(Localization::GetSprite(_key));
    } catch (const engine::Error& e) {
        engine::Log::Error("LocalizedSprite on '" + Object().Name() + "': " + e.what());
    }
}

}  // namespace Vorn
