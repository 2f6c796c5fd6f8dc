#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "vorn/localization/Language.h"
#include "vorn/localization/LocalizedString.h"
#include "vorn/ui/ButtonHandler.h"
#include "vorn/ui/ToggleHandler.h"

namespace game {

// The player's settings in the preferences store.
struct Key_Settings {
    static constexpr const char* music = "music";        // 1 on, 0 off
    static constexpr const char* effects = "effects";    // 1 on, 0 off
    static constexpr const char* language = "language";  // "RU", "EN" or "TR"
};

struct PlayerSettings {
    static bool MusicOn();
    static void MusicOn(bool on);
    static bool EffectsOn();
    static void EffectsOn(bool on);
    // The language the player chose; none before a choice (or for a value that names none).
    static std::optional<Vorn::Language> ChosenLanguage();
    static void ChosenLanguage(Vorn::Language language);

    // The language of a boot: one asked for on the command line, else the player's choice,
    // else the system's.
    static Vorn::Language BootLanguage(std::optional<Vorn::Language> asked,
                                       const std::string& systemLanguageCode);
};

// A settings toggle that shows the state the player left and keeps every change. An optional
// label shows the state as "on" or "off" in the current language.
class SettingToggle : public Vorn::ToggleHandler {
public:
    Vorn::LocalizedString* stateLabel = nullptr;

protected:
    void OnFirstFrame() override;
    void OnSwitch(bool value) override;
    virtual void Apply(bool value) = 0;

private:
    void ShowState(bool value);
};

// Music on or off.
class Music_Toggle : public SettingToggle {
protected:
    bool startValue() const override { return PlayerSettings::MusicOn(); }
    void Apply(bool value) override;
};

// Sound effects on or off.
class Effects_Toggle : public SettingToggle {
protected:
    bool startValue() const override { return PlayerSettings::EffectsOn(); }
    void Apply(bool value) override;
};

// Switches to the next supported language, in their listed order, and keeps the choice.
class Language_Button : public Vorn::ButtonHandler {
public:
    // The one after `current`, wrapping round; the first when `current` is not listed.
    static Vorn::Language Next(Vorn::Language current,
                               const std::vector<Vorn::Language>& supported);

protected:
    void OnClick() override;
};

// Opens and closes the settings panel.
class Settings_Button : public Vorn::ButtonHandler {
public:
    engine::Handle<engine::SceneObject> panel;

protected:
    void OnClick() override;
};

}  // namespace game
