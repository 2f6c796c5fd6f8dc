// Languages, sound and the boot status. This file is their scene configuration: every value
// set here is a scene setting.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Locale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/data/GameData.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuild.h"
#include "game/settings/GameSounds.h"
#include "game/settings/Settings.h"
#include "game/ui/WindowFit.h"
#include "vorn/bootstatus/BootStatus.h"
#include "vorn/core/Core.h"
#include "vorn/langdefiner/LangDefiner.h"
#include "vorn/localization/Localization.h"
#include "vorn/localization/LocalizedString.h"
#include "vorn/localization/TokenMediator.h"
#include "vorn/sound/AudioStreamCash.h"
#include "vorn/sound/SceneMusic.h"
#include "vorn/sound/Sound.h"
#include "vorn/tables/GoogleTables.h"
#include "vorn/ui/TestObjest.h"
#include "vorn/yandexgames/YandexGames_Services.h"

namespace game {
namespace {

using engine::Vec2;

constexpr engine::Color kPanel{0.1f, 0.09f, 0.08f, 0.92f};
constexpr engine::Color kDark{0.12f, 0.1f, 0.08f, 1};
constexpr engine::Color kInk{0.24f, 0.14f, 0.06f, 1};  // on the cream rows
constexpr engine::Color kShade{0, 0, 0, 0.6f};         // over the game behind a window

// The assets the languages need beyond the game's texts; they live as long as the framework.
struct LanguageAssets : engine::Component {
    Vorn::Strings_LocalizedData noStrings;  // when the game has no data
    Vorn::Sprites_LocalizedData sprites;
    Vorn::TokenData tokens;
};

template <typename T>
T* FindIn(const std::vector<Vorn::Initializable*>& list) {
    for (auto* init : list)
        if (auto* t = dynamic_cast<T*>(init)) return t;
    return nullptr;
}

Vorn::AudioPlayer& Player(engine::SceneObject& parent, const char* name, bool muted) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.volume(1);
    source.mute(muted);
    return o.AddComponent<Vorn::AudioPlayer>();
}

engine::Text& Localized(engine::SceneObject& parent, const std::string& name,
                        const std::string& key, int size,
                        engine::Color color = engine::Color::White()) {
    auto& label = ui::Label(parent, name, "", size, color);
    label.Object().AddComponent<Vorn::LocalizedString>(key, false);
    return label;
}

// The boot status's language line in the player's language: the status reads
// "Language: RU", and once the texts are loaded the word is theirs ("boot_language").
struct LanguageLine : engine::Component {
    engine::Text* text = nullptr;
    const Vorn::Localization* texts = nullptr;
    std::string code;  // the defined language's name; empty until it is defined

    void Show(std::string line) {
        static constexpr std::string_view kPrefix = "Language: ";
        code = line.rfind(kPrefix, 0) == 0 ? line.substr(kPrefix.size()) : std::string();
        if (text) text->text(std::move(line));
        shownIn_.reset();
        OnFrame();
    }

protected:
    void OnFrame() override {
        if (code.empty() || !text || !texts || !texts->initialized()) return;
        const Vorn::Language now = Vorn::Localization::currentLanguage();
        if (shownIn_ == now) return;
        shownIn_ = now;
        try {
            text->text(Vorn::Localization::GetString("boot_language") + ": " + code);
        } catch (const std::exception&) {
            // Texts without the word: the line stays as the status wrote it.
        }
    }

private:
    std::optional<Vorn::Language> shownIn_;
};

void AddBootStatus(BootParts parts, const RunSettings& settings, Vorn::LangDefiner& langDefiner,
                   Vorn::Localization& localization) {
    auto& canvasObject = parts.canvas;
    if (!canvasObject.GetComponent<engine::Canvas>()) canvasObject.AddComponent<engine::Canvas>();
    engine::RectTransform::Of(canvasObject);

    auto& panel = ui::Rect(canvasObject, "BootStatus", ui::kTopLeft, {300, -420}, {560, 800});
    panel.Object().AddComponent<Vorn::TestObjest>();
    ui::Picture(panel, "", kPanel).raycastTarget(false);

    auto& version = ui::Rect(panel.Object(), "Version", ui::kTop, {0, -40}, {520, 60});
    version.Object().AddComponent<engine::Text>("").fontSize(36);
    version.Object().AddComponent<Vorn::VersionLabel>();

    auto& languageLine =
        ui::Rect(panel.Object(), "DefinedLanguage", ui::kTop, {-30, -100}, {460, 60});
    auto& languageText = languageLine.Object().AddComponent<engine::Text>("Language: ?");
    languageText.fontSize(36);
    auto& defined = languageLine.Object().AddComponent<Vorn::DefinedLanguage_BootStatus>();
    auto& line = languageLine.Object().AddComponent<LanguageLine>();
    line.text = &languageText;
    line.texts = &localization;
    defined._onLanguageDefined.Add(&line, "show",
                                   [&line](std::string text) { line.Show(std::move(text)); });
    langDefiner._onLanguageDefined.Add(&defined, &Vorn::DefinedLanguage_BootStatus::SetLanguage);

    // Yellow until the texts are ready.
    auto& indicator = ui::Rect(panel.Object(), "TextsIndicator", ui::kTop, {240, -100}, {40, 40});
    auto& indicatorImage = ui::Picture(indicator, "");
    auto& color = indicator.Object().AddComponent<Vorn::InitializingColor_BootStatus>();
    color._initializable = &localization;
    color._onStatusColor.Add(&indicatorImage, "color",
                             [&indicatorImage](engine::Color c) { indicatorImage.color(c); });

    auto& rows = ui::Rect(panel.Object(), "StatusList", ui::kTop, {0, -460}, {520, 640});
    auto& layout = rows.Object().AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.childControlWidth = true;

    auto& list = canvasObject.AddComponent<Vorn::StatusList>();
    list._showStatusList = settings.testVersion;
    list._container = &rows.Object();
    // The Startup is made after this part; the list finds it on its first frame.
    list._statusItemTemplate = {"StatusItem", [](engine::SceneObject& o) {
                                    engine::RectTransform::Of(o).SetSize({520, 44});
                                    auto& text = o.AddComponent<engine::Text>("");
                                    text.fontSize(30);
                                    text.alignment(engine::Text::HorizontalAlignment::Left,
                                                   engine::Text::VerticalAlignment::Middle);
                                    o.AddComponent<Vorn::StatusItem>()._text = &text;
                                }};
}

// A row with a name and an on/off switch that shows its state in words: green with "On" when
// on, a grey slot with "Off" when off.
template <typename Handler>
void ToggleRow(engine::SceneObject& panel, const char* name, const char* key, float y) {
    auto& row = ui::Rect(panel, name, ui::kTop, {0, y}, {680, 120});
    auto& background = ui::Picture(row, "panel_row");
    auto& label =
        Localized(ui::Rect(row.Object(), "Name", {0, 0.5f}, {210, 0}, {360, 100}).Object(), "Text",
                  key, 48, kInk);
    label.alignment(engine::Text::HorizontalAlignment::Left,
                    engine::Text::VerticalAlignment::Middle);
    auto& check = ui::Rect(row.Object(), "State", {1, 0.5f}, {-130, 0}, {220, 100});
    ui::Picture(check, "button_locked").raycastTarget(false);
    auto& on = ui::Fill(check.Object(), "On");
    auto& checkImage = ui::Picture(on, "button_green");
    checkImage.raycastTarget(false);
    auto& state = Localized(check.Object(), "Text", "settings_on", 44, kDark);
    auto& toggle = row.Object().AddComponent<engine::Toggle>();
    toggle.targetGraphic(&background);
    toggle.graphic(&checkImage);
    row.Object().AddComponent<Handler>().stateLabel =
        state.Object().GetComponent<Vorn::LocalizedString>();
}

void AddSettingsPanel(engine::SceneObject& canvas) {
    // At the right end of the top bar, which is the screen's width upright and the base's
    // column wide: never over the field.
    engine::SceneObject* topBar = canvas.Find("TopBar");
    auto& gear = topBar ? ui::Rect(*topBar, "SettingsButton", {1, 0.5f}, {-75, 0}, {110, 110})
                        : ui::Rect(canvas, "SettingsButton", ui::kTopRight, {-80, -80}, {110, 110});
    auto& gearImage = ui::Picture(gear, "icon_settings");
    gear.Object().AddComponent<engine::Button>().targetGraphic(&gearImage);
    auto& open = gear.Object().AddComponent<Settings_Button>();
    ui::MinHitArea(gear.Object());

    // On its own canvas above the game, which it dims; a tap on the dimmed game closes it.
    auto& panel = ui::Fill(canvas, "SettingsPanel");
    panel.Object().AddComponent<engine::Canvas>().sortingOrder = 25;
    auto& shade = ui::Fill(panel.Object(), "SettingsShade");
    ui::Picture(shade, "", kShade);
    shade.Object().AddComponent<engine::Button>();
    shade.Object().AddComponent<Settings_Button>().panel = &panel.Object();
    open.panel = &panel.Object();
    auto& box = ui::Rect(panel.Object(), "SettingsBox", ui::kCentre, {0, 0}, {800, 760});
    box.Object().AddComponent<WindowFit>();
    ui::Picture(box, "panel_dark", kPanel);
    Localized(ui::Rect(box.Object(), "Title", ui::kTop, {0, -80}, {700, 100}).Object(), "Text",
              "settings_title", 64);

    ToggleRow<Music_Toggle>(box.Object(), "MusicToggle", "settings_music", -220);
    ToggleRow<Effects_Toggle>(box.Object(), "EffectsToggle", "settings_sounds", -360);

    auto& language = ui::Rect(box.Object(), "LanguageButton", ui::kTop, {0, -500}, {680, 120});
    auto& languageImage = ui::Picture(language, "button_green");
    language.Object().AddComponent<engine::Button>().targetGraphic(&languageImage);
    language.Object().AddComponent<Language_Button>();
    // Each language's column of this key holds that language's own name.
    Localized(language.Object(), "Text", "settings_language_current", 48, kDark);

    auto& close = ui::Rect(box.Object(), "CloseButton", ui::kTop, {0, -640}, {400, 130});
    auto& closeImage = ui::Picture(close, "button_green");
    close.Object().AddComponent<engine::Button>().targetGraphic(&closeImage);
    close.Object().AddComponent<Settings_Button>().panel = &panel.Object();
    Localized(close.Object(), "Text", "close", 44, kDark);

    panel.Object().SetActive(false);  // closed until the gear is pressed
}

}  // namespace

void AddLanguageAndSound(engine::Engine& engine, BootParts parts, const RunSettings& settings) {
    auto& vorn = parts.vorn;

    // Languages: the texts are ready once the tables are; the language comes from the system
    // language manager as soon as it completes.
    auto& localizationObject = engine.CreateObject("Localization", &vorn);
    auto& assets = localizationObject.AddComponent<LanguageAssets>();
    auto& localization = localizationObject.AddComponent<Vorn::Localization>();
    localization._googleTables = FindIn<Vorn::GoogleTables>(parts.initializables);
    localization._stringData = settings.data ? &settings.data->strings : &assets.noStrings;
    localization._spriteData = &assets.sprites;
    localization._tokenData = &assets.tokens;
    localization._defaultLanguage = Vorn::Language::EN;
    localization._supportedLanguages = {Vorn::Language::RU, Vorn::Language::EN, Vorn::Language::TR};

    auto& langObject = engine.CreateObject("LangDefiner", &vorn);
    auto& langDefiner = langObject.AddComponent<Vorn::LangDefiner>();
    auto& constant = engine.CreateObject("ConstantLanguage_LangDefinerService", &langObject)
                         .AddComponent<Vorn::ConstantLanguage_LangDefinerService>();
    constant._selectedLanguage =
        PlayerSettings::BootLanguage(settings.language, engine::SystemLanguageCode());
    // The portal's language serves a first launch on the portal; a language asked for or one
    // the player chose wins. Without a page the portal's service is never supported.
    auto& portalLanguage = engine.CreateObject("YandexGames_LangDefinerService", &langObject)
                               .AddComponent<Vorn::YandexGames::YandexGames_LangDefinerService>();
    if (!settings.language && !PlayerSettings::ChosenLanguage())
        langDefiner._services = {&portalLanguage, &constant};
    else
        langDefiner._services = {&constant};
    langDefiner._debugLogs = settings.testVersion;
    langDefiner._onLanguageDefined.Add(
        &localization, "SetLanguage", [](Vorn::Language l) { Vorn::Localization::SetLanguage(l); });

    auto& tokenMediator =
        engine.CreateObject("TokenMediator", &vorn).AddComponent<Vorn::TokenMediator>();
    tokenMediator._waitInitialization = {&localization, &langDefiner};

    // Sound: the clip cache and the facade with its two players.
    auto& cash =
        engine.CreateObject("AudioStreamCash", &vorn).AddComponent<Vorn::AudioStreamCash>();
    cash._cashedClipNames = GameSounds::Files();
    auto& soundObject = engine.CreateObject("Sound", &vorn);
    auto& sound = soundObject.AddComponent<Vorn::Sound>();
    sound.audioStreamCash = &cash;
    sound._music = &Player(soundObject, "Music", !PlayerSettings::MusicOn());
    sound._sfx = &Player(soundObject, "SFX", !PlayerSettings::EffectsOn());

    // Localization before LangDefiner: the defined language is set on it at once.
    for (Vorn::Initializable* init : std::initializer_list<Vorn::Initializable*>{
             &localization, &langDefiner, &tokenMediator, &cash})
        parts.initializables.push_back(init);

    AddBootStatus(parts, settings, langDefiner, localization);
}

void AddLanguageAndSound(engine::Engine&, GameParts parts, const RunSettings&) {
    auto& musicObject = parts.root.GetEngine().CreateObject("GameMusic", &parts.root);
    musicObject.AddComponent<Vorn::SceneMusic>(GameSounds::music, true);

    // Without the boot scene (a scene built alone) there are no texts to show.
    if (!Vorn::Localization::instance) return;
    if (parts.texts)
        for (const auto& [label, key] : *parts.texts)
            if (label) label->Object().AddComponent<Vorn::LocalizedString>(key, true);
    AddSettingsPanel(parts.canvas);
}

}  // namespace game
