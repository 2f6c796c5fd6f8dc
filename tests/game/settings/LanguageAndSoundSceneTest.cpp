// The boot scene's languages and sound, built from the shipped tables and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/SceneObject.h"
#include "engine/platform/Paths.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/GameSounds.h"
#include "game/settings/Settings.h"
#include "support/ShippedGameFixture.h"
#include "vorn/langdefiner/LangDefiner.h"
#include "vorn/localization/Localization.h"
#include "vorn/sound/AudioStreamCash.h"
#include "vorn/tables/GoogleTables.h"
#include "vorn/yandexgames/YG_Bridge.h"

using Vorn::Language;

namespace {

class LanguageAndSoundSceneTest : public testing_support::ShippedGameFixture {
protected:
    // Runs the real boot scene until startup reports that it has loaded. Preferences and portal
    // messages must be in place before this call, because the language is settled during the boot.
    // Passing no language leaves the decision to the stored choice, the portal or the system.
    void Boot(std::optional<Language> asked) {
        game::RunSettings settings;
        settings.data = &data;
        settings.language = asked;
        // The lambda holds its own copy of the settings, since the local one is gone when Boot
        // returns while the builder stays registered with the engine.
        engine.RegisterScene(
            kBoot, {"Boot", [settings](engine::Engine& e) { game::BuildBootScene(e, settings); }});
        // The game's index gets an empty builder, so a switch to it adds no objects to these
        // tests.
        engine.RegisterScene(game::kGameSceneIndex, {"Game", [](engine::Engine&) {}});
        engine.LoadSceneNow(kBoot);
        // Loading is spread over frames. The limit of 30 turns a boot that hangs into a failed
        // assertion instead of an endless loop.
        for (int i = 0; i < 30 && !Vorn::Startup::loaded(); ++i) Frames(1);
        ASSERT_TRUE(Vorn::Startup::loaded());
    }
};

}  // namespace

TEST_F(LanguageAndSoundSceneTest, PlayersChoiceWinsOverTheSystemAtTheNextBoot) {
    prefs.SetString(game::Key_Settings::language, "TR");
    Boot(std::nullopt);
    EXPECT_EQ(Vorn::Localization::currentLanguage(), Language::TR);
    EXPECT_EQ(Vorn::Localization::GetString("settings_title"), "Ayarlar");
}

TEST_F(LanguageAndSoundSceneTest, CommandLineLanguageWinsOverTheChoice) {
    prefs.SetString(game::Key_Settings::language, "TR");
    Boot(Language::RU);
    EXPECT_EQ(Vorn::Localization::currentLanguage(), Language::RU);
    EXPECT_EQ(Vorn::Localization::GetString("settings_title"), "Настройки");
}

TEST_F(LanguageAndSoundSceneTest, ShippedSoundsAreTheCachesListAndAllLoad) {
    Boot(Language::EN);
    auto* cashObject = engine.Find("AudioStreamCash");
    ASSERT_NE(cashObject, nullptr);
    auto& cash = *cashObject->GetComponent<Vorn::AudioStreamCash>();
    // A second instance outside the scene lists the names, so the scene's own cache is compared
    // with an independent reading. The names are sorted because the comparison is by position,
    // which also means that Files() has to be in sorted order.
    Vorn::AudioStreamCash lister;
    lister.LoadCashNames();
    std::vector<std::string> folder = lister._cashedClipNames;
    std::sort(folder.begin(), folder.end());
    EXPECT_EQ(folder, game::GameSounds::Files());
    EXPECT_EQ(cash.loadedClips(), int32_t(game::GameSounds::Files().size()));
    for (const char* key : {game::GameSounds::music, game::GameSounds::buy, game::GameSounds::hit,
                            game::GameSounds::death, game::GameSounds::portal_open,
                            game::GameSounds::world_end, game::GameSounds::click})
        EXPECT_TRUE(Vorn::AudioStreamCash::GetClip(key)) << key;
}

TEST_F(LanguageAndSoundSceneTest, EveryShippedTextHasAllThreeLanguages) {
    Boot(Language::EN);
    std::set<std::string> keys;
    // The insert reports false for a key already seen, so a duplicated row fails here even if its
    // texts are complete.
    for (const auto& item : data.strings._translations) {
        ASSERT_FALSE(item.key.empty());
        EXPECT_TRUE(keys.insert(item.key).second) << item.key;
        for (Language l : {Language::RU, Language::EN, Language::TR})
            EXPECT_FALSE(item.Get(l).empty()) << item.key << " " << Vorn::LanguageName(l);
        // Turkish is the last column of the table, where a carriage return from Windows line ends
        // would stick to the text.
        EXPECT_EQ(item.tr.find('\r'), std::string::npos) << item.key;
    }
    // The loop above checks the rows that exist. A key missing from the table altogether would
    // pass it, so the keys of the settings window are asked for by name.
    for (const char* key : {"settings_title", "settings_music", "settings_sounds", "settings_on",
                            "settings_off", "settings_language_current", "close"})
        EXPECT_TRUE(keys.count(key)) << key;
}

namespace {

// A portal page that is ready at once, reports its language and holds no save.
struct ReadyPortal : Vorn::YandexGames::PageTransport {
    // Connects first and then delivers the language and both ready messages, all before the boot
    // scene exists. A test therefore creates the portal before it calls Boot.
    explicit ReadyPortal(std::string language) {
        using Vorn::YandexGames::YG_Page;
        YG_Page::Connect(this);
        YG_Page::Receive("YG_Sdk", "HTML_OnLanguageReceived", language);
        YG_Page::Receive("YG_Sdk", "HTML_OnSdkInitChecked", "1");
        YG_Page::Receive("YG_Saves", "HTML_OnPlayerInitChecked", "1");
    }
    // Disconnects the page, which would otherwise keep a pointer to a local object that is gone
    // after the test.
    ~ReadyPortal() override { Vorn::YandexGames::YG_Page::Connect(nullptr); }
    // Answers a request for saves at once, from inside the call, with an empty save. Other
    // requests are ignored.
    void Send(std::string_view request, const std::vector<std::string>&) override {
        if (request == "RequestSaves")
            Vorn::YandexGames::YG_Page::Receive("YG_Saves", "HTML_OnSavesReceived", "");
    }
};

}  // namespace

TEST_F(LanguageAndSoundSceneTest, OnThePortalTheFirstLaunchTakesThePortalsLanguage) {
    ReadyPortal portal("tr");
    Boot(std::nullopt);
    EXPECT_EQ(Vorn::Localization::currentLanguage(), Language::TR);
}

TEST_F(LanguageAndSoundSceneTest, OnThePortalThePlayersChoiceWinsOverThePortalsLanguage) {
    prefs.SetString(game::Key_Settings::language, "RU");
    ReadyPortal portal("tr");
    Boot(std::nullopt);
    EXPECT_EQ(Vorn::Localization::currentLanguage(), Language::RU);
}
