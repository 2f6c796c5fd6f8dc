/*
 * Shows the boot's progress and facts on the interface. StatusList makes its rows on its first
 * frame, keyed by initialisable, and then polls the initialized flags into the row colours until
 * Startup reports the boot as loaded. The other components each feed one indicator, status line or
 * label, and do not depend on the list.
 */
#include "vorn/bootstatus/BootStatus.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vorn/core/Core.h"
#include "vorn/core/Initializable.h"
#include "vorn/core/Startup.h"

namespace Vorn {

// Names the scene object as well as the label; without a label the object is still renamed.
void StatusItem::SetName(const std::string& name) {
    Object().Name(name);
    if (_text) _text->text(name);
}

void StatusItem::SetStatus(bool initialized) {
    if (_text) _text->color(initialized ? engine::Color{0, 1, 0, 1} : engine::Color::White());
}

void StatusList::OnFirstFrame() {
    // Disabling does not leave this method, so the rows below are made even when the list is
    // hidden.
    Enabled(_showStatusList);
    if (_container) _container->SetActive(_showStatusList);
    // Cleared first, because the loop below skips initialisables that already have an entry.
    _initDictionary.clear();
    // A list made before the scene's Startup finds it now.
    for (engine::Scene* scene : {&GetEngine().ActiveScene(), &GetEngine().PersistentScene()})
        for (auto* root : scene->Roots())
            if (!_startup) _startup = root->GetComponentInChildren<Startup>(true);
    if (!_startup || !_container) {
        engine::Log::Error(Core::Prefix("StatusList") + "no startup or no container is set");
        return;
    }
    for (const Initializable* init : _startup->initializables()) {
        // An initialisable listed twice gets one row, and empty slots get none.
        if (!init || _initDictionary.count(init)) continue;
        auto& row = GetEngine().Instantiate(_statusItemTemplate, {}, _container);
        auto* item = row.GetComponent<StatusItem>();
        if (!item) {
            engine::Log::Error(Core::Prefix("StatusList") + "the row template has no StatusItem");
            return;
        }
        item->SetName(init->Object().Name());
        _initDictionary[init] = item;
    }
}

void StatusList::OnFrame() {
    // The rest of the method still runs in this call, so the rows get a last refresh as the list
    // is hidden.
    if (Startup::loaded()) {
        Enabled(false);
        if (_container) _container->SetActive(false);
    }
    if (!_startup) return;
    for (const Initializable* init : _startup->initializables()) {
        auto it = _initDictionary.find(init);
        // Initialisables without a row are passed over, as when OnFirstFrame stopped early on a
        // bad template.
        if (it == _initDictionary.end()) continue;
        // The map holds handles, so a row that no longer resolves is skipped.
        if (StatusItem* row = it->second.Get()) row->SetStatus(init->initialized());
    }
}

void InitializingColor_BootStatus::OnFrame() {
    // An unset initialisable counts as waiting.
    const bool ready = _initializable && _initializable->initialized();
    _onStatusColor.Invoke(ready ? kReady : kWaiting);
}

void DefinedLanguage_BootStatus::SetLanguage(Language language) {
    _onLanguageDefined.Invoke("Language: " + LanguageName(language));
}

void VersionLabel::OnEnabled() {
    if (auto* label = Object().GetComponent<engine::Text>())
        label->text(Core::version);
    else
        engine::Log::Error(Core::Prefix("VersionLabel") + "no text label on '" + Object().Name() +
                           "'");
}

}  // namespace Vorn
