/*
 * Keeps the music, effects and language choices in the preferences store and puts them into force.
 * A toggle's change runs through OnSwitch to Apply, which stores the value and switches the sound,
 * and then to the label. The language button sets the language first and stores what localization
 * then reports.
 */
#include "game/settings/Settings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "vorn/localization/Localization.h"
#include "vorn/sound/Sound.h"

namespace game {
namespace {

// The default of 1 makes a switch that was never written read as on.
bool ReadSwitch(const char* key) {
    return engine::Prefs().GetInt(key, 1) != 0;
}

void WriteSwitch(const char* key, bool on) {
    engine::Prefs().SetInt(key, on ? 1 : 0);
    engine::Prefs().Flush();
}

}  // namespace

bool PlayerSettings::MusicOn() {
    return ReadSwitch(Key_Settings::music);
}
void PlayerSettings::MusicOn(bool on) {
    WriteSwitch(Key_Settings::music, on);
}
bool PlayerSettings::EffectsOn() {
    return ReadSwitch(Key_Settings::effects);
}
void PlayerSettings::EffectsOn(bool on) {
    WriteSwitch(Key_Settings::effects, on);
}

std::optional<Vorn::Language> PlayerSettings::ChosenLanguage() {
    if (!engine::Prefs().HasKey(Key_Settings::language)) return std::nullopt;
    return Vorn::ParseLanguage(engine::Prefs().GetString(Key_Settings::language));
}

void PlayerSettings::ChosenLanguage(Vorn::Language language) {
    engine::Prefs().SetString(Key_Settings::language, Vorn::LanguageName(language));
    engine::Prefs().Flush();
}

Vorn::Language PlayerSettings::BootLanguage(std::optional<Vorn::Language> asked,
                                            const std::string& systemLanguageCode) {
    // A stored value that names no language parses to none and so falls through to the system's
    // code.
    if (asked) return *asked;
    if (auto chosen = ChosenLanguage()) return *chosen;
    return Vorn::LanguageFromCode(systemLanguageCode);
}

void SettingToggle::OnFirstFrame() {
    // The base runs first, so isOn() is read after its start-up work.
    ToggleHandler::OnFirstFrame();
    // A start value equal to the toggle's own state does not reach OnSwitch.
    if (toggle()) ShowState(toggle()->isOn());
}

void SettingToggle::OnSwitch(bool value) {
    Apply(value);
    ShowState(value);
}

void SettingToggle::ShowState(bool value) {
    if (stateLabel) stateLabel->SetKey(value ? "settings_on" : "settings_off", false);
}

void Music_Toggle::Apply(bool value) {
    PlayerSettings::MusicOn(value);
    Vorn::Sound::EnableMusic(value);
}

void Effects_Toggle::Apply(bool value) {
    PlayerSettings::EffectsOn(value);
    Vorn::Sound::EnableSound(value);
}

Vorn::Language Language_Button::Next(Vorn::Language current,
                                     const std::vector<Vorn::Language>& supported) {
    if (supported.empty()) return current;
    auto it = std::find(supported.begin(), supported.end(), current);
    // With RU, EN, TR listed, TR steps to the end and gives RU. An unlisted language stops at the
    // first test, so the end iterator is never advanced.
    if (it == supported.end() || ++it == supported.end()) return supported.front();
    return *it;
}

void Language_Button::OnClick() {
    Vorn::Sound::PlaySFX("click");
    auto* localization = Vorn::Localization::instance;
    // Returning here leaves the stored choice as it was.
    if (!localization) {
        engine::Log::Error("Language_Button: the languages are not ready");
        return;
    }
    Vorn::Localization::SetLanguage(
        Next(Vorn::Localization::currentLanguage(), localization->_supportedLanguages));
    // What was set, which is the default when the next one is not supported.
    PlayerSettings::ChosenLanguage(Vorn::Localization::currentLanguage());
}

void Settings_Button::OnClick() {
    Vorn::Sound::PlaySFX("click");
    // Without a panel the click only sounds.
    if (auto* p = panel.Get()) p->SetActive(!p->ActiveSelf());
}

}  // namespace game
