/*
 * Checks how the player's language and sound choices are read from the preferences, applied and
 * written back. The fixture builds a small localization and a sound object with separate music and
 * effects sources. Each toggle or button under test is then added to the scene and gets a frame to
 * start before it is used. Preferences that should affect the start must be set before that frame.
 * The tests then compare the stored value, the live state of the sound or language and, for the
 * toggles, the label.
 */
#include "game/settings/Settings.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/localization/Localization.h"
#include "vorn/localization/LocalizedString.h"
#include "vorn/sound/Sound.h"

using game::Key_Settings;
using game::PlayerSettings;
using Vorn::Language;

namespace {

class SettingsTest : public testing_support::VornFixture {
protected:
    // The localization gets its string and token tables before Initialize, and the handlers made
    // later in a test find it ready. The table has two filler rows on top, then one row per key
    // with the Russian, English and Turkish text.
    SettingsTest() {
        testing_support::Tables tables;
        tables.Add("localization_main",
                   "h\nh\nsettings_on,Вкл.,On,Açık\nsettings_off,Выкл.,Off,Kapalı");
        strings.LoadData(tables.Map());
        auto& manager = Make("Localization").AddComponent<Vorn::Localization>();
        manager._stringData = &strings;
        manager._tokenData = &tokens;
        manager.Initialize();
        localization = &manager;

        auto& soundObject = Make("Sound");
        auto& sound = soundObject.AddComponent<Vorn::Sound>();
        auto& m = Make("Music", &soundObject);
        music = &m.AddComponent<engine::AudioSource>();
        sound._music = &m.AddComponent<Vorn::AudioPlayer>();
        auto& e = Make("SFX", &soundObject);
        sfx = &e.AddComponent<engine::AudioSource>();
        sound._sfx = &e.AddComponent<Vorn::AudioPlayer>();
    }
    // Destroys the scene and runs one more frame while the string and token tables still exist,
    // because the localization component holds pointers to these members of the fixture.
    void TearDown() override {
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }
    // Builds a toggle with its label on a child object. The label is linked after the handler is
    // added, so callers run a frame before they expect the handler to have shown anything.
    template <typename Handler>
    std::pair<engine::Toggle*, engine::Text*> ToggleWith() {
        auto& o = Make("Toggle");
        auto& toggle = o.AddComponent<engine::Toggle>();
        auto& labelObject = Make("State", &o);
        auto& text = labelObject.AddComponent<engine::Text>("");
        auto& handler = o.AddComponent<Handler>();
        handler.stateLabel = &labelObject.AddComponent<Vorn::LocalizedString>();
        return {&toggle, &text};
    }

    Vorn::Strings_LocalizedData strings;
    Vorn::TokenData tokens;
    Vorn::Localization* localization = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;
};

}  // namespace

TEST_F(SettingsTest, BootLanguageTakesTheAskedThenTheChosenThenTheSystems) {
    struct Case {
        std::optional<Language> asked;
        const char* stored;  // null: no choice stored
        const char* system;
        Language boot;
    };
    // Each row removes or spoils one source. German is not supported and gives English, as does an
    // empty system language. The stored "xx" names no language, so it counts as no choice and the
    // system's "tr" is taken.
    const Case cases[] = {
        {std::nullopt, nullptr, "ru", Language::RU}, {std::nullopt, nullptr, "de", Language::EN},
        {std::nullopt, nullptr, "", Language::EN},   {std::nullopt, "TR", "ru", Language::TR},
        {Language::EN, "TR", "ru", Language::EN},    {std::nullopt, "xx", "tr", Language::TR},
    };
    for (const auto& c : cases) {
        prefs.DeleteAll();
        if (c.stored) prefs.SetString(Key_Settings::language, c.stored);
        EXPECT_EQ(PlayerSettings::BootLanguage(c.asked, c.system), c.boot)
            << (c.stored ? c.stored : "-") << " " << c.system;
    }
}

TEST_F(SettingsTest, MusicToggleStartsAsLeftAndKeepsEveryChange) {
    prefs.SetInt(Key_Settings::music, 0);
    auto [toggle, label] = ToggleWith<game::Music_Toggle>();
    Frames(1);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(music->mute());
    EXPECT_EQ(label->text(), "Выкл.");
    // Counted after the start frame, so that a flush during the setup cannot pass for the one the
    // change must cause.
    int flushes = prefs.FlushCount();
    toggle->isOn(true);
    EXPECT_EQ(prefs.GetInt(Key_Settings::music), 1);
    EXPECT_GT(prefs.FlushCount(), flushes) << "written through at once";
    EXPECT_FALSE(music->mute());
    EXPECT_EQ(label->text(), "Вкл.");
    EXPECT_FALSE(sfx->mute()) << "the music toggle leaves effects alone";
}

TEST_F(SettingsTest, EffectsToggleOnByDefaultShowsItsState) {
    // No preference is stored here, so this covers the default: on, with the label filled in
    // although the toggle's value never changed.
    auto [toggle, label] = ToggleWith<game::Effects_Toggle>();
    Frames(1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(label->text(), "Вкл.") << "shown even when the start value is the toggle's own";
    toggle->isOn(false);
    EXPECT_EQ(prefs.GetInt(Key_Settings::effects), 0);
    EXPECT_TRUE(sfx->mute());
    EXPECT_FALSE(music->mute());
}

TEST_F(SettingsTest, LanguageButtonCyclesTheSupportedLanguagesAndKeepsTheChoice) {
    auto& o = Make("LanguageButton");
    auto& button = o.AddComponent<engine::Button>();
    o.AddComponent<game::Language_Button>();
    Frames(1);
    std::vector<Language> seen;
    for (int i = 0; i < 3; ++i) {
        button.Press();
        seen.push_back(Vorn::Localization::currentLanguage());
        EXPECT_EQ(prefs.GetString(Key_Settings::language), Vorn::LanguageName(seen.back()));
    }
    // The start language is Russian, so three presses go through English and Turkish and wrap
    // round to Russian again.
    EXPECT_EQ(seen, (std::vector<Language>{Language::EN, Language::TR, Language::RU}));

    // The button reads the supported languages at each press, so a list changed after the start
    // counts at once. Turkish is not in the shorter list, and Next then gives its first entry,
    // English.
    localization->_supportedLanguages = {Language::EN, Language::RU};
    button.Press();
    EXPECT_EQ(Vorn::Localization::currentLanguage(), Language::EN) << "RU is followed by EN now";
    EXPECT_EQ(game::Language_Button::Next(Language::TR, {Language::EN, Language::RU}),
              Language::EN);
}

TEST_F(SettingsTest, SettingsButtonOpensAndClosesItsPanel) {
    auto& panel = Make("SettingsPanel");
    // The panel starts hidden, so the first press has to open it and the second has to close it.
    panel.SetActive(false);
    auto& o = Make("SettingsButton");
    auto& button = o.AddComponent<engine::Button>();
    o.AddComponent<game::Settings_Button>().panel = &panel;
    Frames(1);
    button.Press();
    EXPECT_TRUE(panel.ActiveSelf());
    button.Press();
    EXPECT_FALSE(panel.ActiveSelf());
}
