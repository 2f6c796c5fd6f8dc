#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "vorn/localization/Language.h"

namespace Vorn {

class Initializable;
class Startup;

// One row of the boot status list: an initialisable's name, white until it is ready.
class StatusItem : public engine::Component {
public:
    engine::Text* _text = nullptr;

    void SetName(const std::string& name);
    void SetStatus(bool initialized);
};

// Lists every initialisable of the boot with its state, refreshed each frame until the boot is
// over. Hidden, it still makes its rows but refreshes nothing.
class StatusList : public engine::Component {
public:
    bool _showStatusList = false;
    Startup* _startup = nullptr;
    engine::Template _statusItemTemplate;
    engine::SceneObject* _container = nullptr;
    std::map<const Initializable*, engine::Handle<StatusItem>> _initDictionary;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

// Colours an indicator by one initialisable's state, every frame.
class InitializingColor_BootStatus : public engine::Component {
public:
    static constexpr engine::Color kReady{0, 1, 0, 1};
    static constexpr engine::Color kWaiting{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

    Initializable* _initializable = nullptr;
    engine::Event<engine::Color> _onStatusColor;

protected:
    void OnFrame() override;
};

// Turns the defined language into the status line "Language: XX".
class DefinedLanguage_BootStatus : public engine::Component {
public:
    engine::Event<std::string> _onLanguageDefined;

    void SetLanguage(Language language);
};

// Shows the framework's version in the label on its object.
class VersionLabel : public engine::Component {
protected:
    void OnEnabled() override;
};

}  // namespace Vorn
