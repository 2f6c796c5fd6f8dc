/*
 * Presses cheat and test buttons on objects built in the test and reads the effects back from the
 * saves, the prefs store, image colours, label texts and the log. The fixture boots the saves
 * first, since the tests read and write them through static accessors. A test then adds the
 * services it needs, builds one button with ButtonWith and drives it with Click. Most button tests
 * stop at seven clicks to show that nothing has happened, then add the eighth.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/cheats/CheatButtons.h"
#include "game/world/StageSpawner.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/ads/Test_AdService.h"
#include "vorn/analytics/Analytics.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/test/TestWidgets.h"

using testing_support::VornFixture;
namespace S = Vorn;

class DeveloperToolsTest : public VornFixture {
protected:
    DeveloperToolsTest() {
        // onEndStage is static and outlives a test, so it is cleared here and again in the
        // destructor. A leftover handler would refer to locals of a finished test.
        game::StageSpawner::onEndStage.Clear();
        auto& o = Make("Saves");
        auto& saves = o.AddComponent<S::Saves>();
        // The service is attached to a child of the Saves object and listed before Initialize, so
        // that the saves have somewhere to load from. Its data lands in prefs under the key
        // "data", which the tests read directly.
        saves._services = {&Make("Local", &o).AddComponent<S::LocalPrefs_SaveService>()};
        saves._debugLogs = true;
        saves.Initialize();
    }
    ~DeveloperToolsTest() override { game::StageSpawner::onEndStage.Clear(); }

    // Adds the image and the button before the handler, so both are on the object when the handler
    // joins it. The image and button fields point at the latest object built, and Click presses
    // that one. The handler is returned for a test to fill in its fields before the first frame.
    template <typename T>
    T& ButtonWith(const char* name) {
        auto& o = Make(name);
        image = &o.AddComponent<engine::Image>();
        button = &o.AddComponent<engine::Button>();
        auto& handler = o.AddComponent<T>();
        return handler;
    }
    // Runs one frame before the first press only. Click(7) followed by Click(1) therefore makes
    // eight presses with no frame between them, and the handler's count carries on across the
    // calls.
    void Click(int n) {
        if (!started) Frames(1);
        started = true;
        for (int i = 0; i < n; ++i) button->Press();
    }
    void BootAnalytics() {
        auto& o = Make("Analytics");
        auto& a = o.AddComponent<S::Analytics>();
        a._debugLogs = true;
        auto& s = Make("Editor", &o).AddComponent<S::Editor_AnalyticsService>();
        // Switched on so that the editor service takes part in the test build; the events it logs
        // are what the counter test looks for.
        s._useInBuild = true;
        a._services = {&s};
        a.Initialize();
    }

    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    bool started = false;
};

TEST_F(DeveloperToolsTest, DeleteSavesActsOnTheEighthClickOnly) {
    ButtonWith<game::DeleteSaves_Button>("DeleteSavesButton");
    // 9000 differs from the 500 that a wiped save starts with, so the two states can't be
    // confused.
    S::Saves::Int[S::Key_Save::money].Value(9000);
    prefs.SetString("other", "x");
    Click(7);
    EXPECT_EQ(S::Saves::Int[S::Key_Save::money].Value(), 9000);
    EXPECT_TRUE(prefs.HasKey("other"));
    EXPECT_EQ(image->color(), engine::Color::White());
    Click(1);
    EXPECT_EQ(S::Saves::Int[S::Key_Save::money].Value(), 500);
    EXPECT_FALSE(prefs.HasKey("other")) << "the whole store goes, not only the save";
    // The store is emptied and then written again: "other" is gone, yet "data" is back with the
    // default money.
    EXPECT_NE(prefs.GetString("data").find("money: 500"), std::string::npos);
    EXPECT_EQ(image->color(), (engine::Color{1, 0, 0, 1}));
    // 42 is neither the old amount nor the default, so a second wipe on the ninth click would show
    // as 500.
    S::Saves::Int[S::Key_Save::money].Value(42);
    Click(1);
    EXPECT_EQ(S::Saves::Int[S::Key_Save::money].Value(), 42) << "a ninth click does nothing";
}

TEST_F(DeveloperToolsTest, SkipAdsSwitchesAdsOffOnTheEighthClickBeforeAnyCommit) {
    auto& adsObject = Make("Ads");
    auto& ads = adsObject.AddComponent<S::Ads>();
    auto& service = Make("Test_AdService", &adsObject).AddComponent<S::Test_AdService>();
    service._useInBuild = true;
    ads._services = {&service};
    ads.Initialize();
    engine::Image* markPtr = nullptr;
    // The check's references are filled in inside Build, because its display is already up to date
    // when Build returns, with no frame run. The pointer carries the image out of the lambda.
    engine.Build([&] {
        auto& check = Make("SavesCheck").AddComponent<S::SavesCheck_Info>();
        markPtr = &Make("AdsCheck").AddComponent<engine::Image>();
        check._adsCheck = markPtr;
        check._testCountValue = &Make("TestCountValue").AddComponent<engine::Text>();
    });
    auto& mark = *markPtr;

    ButtonWith<game::SkipAds_Button>("SkipAdsButton");
    Click(7);
    EXPECT_TRUE(S::Saves::Bool[S::Key_Save::ads_enabled].Value());
    EXPECT_EQ(mark.color(), (engine::Color{0, 1, 0, 1}));
    Click(1);
    EXPECT_FALSE(S::Saves::Bool[S::Key_Save::ads_enabled].Value());
    EXPECT_EQ(image->color(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(mark.color(), (engine::Color{1, 0, 0, 1})) << "the display follows at once";
    EXPECT_FALSE(prefs.HasKey("data")) << "not committed here";
    // Stays empty unless the callback runs. It is compared right after Show with no frame between,
    // so the NoAds answer must come during the call.
    std::optional<S::Ads::Interstitial::Result> got;
    S::Ads::Interstitial::Show("k", true, [&](S::Ads::Interstitial::Result r) { got = r; });
    EXPECT_EQ(got, S::Ads::Interstitial::Result::NoAds);
    // Turning the flag back on makes a repeated action visible: a ninth click that still worked
    // would set it to false.
    S::Saves::Bool[S::Key_Save::ads_enabled].Value(true);
    Click(1);
    EXPECT_TRUE(S::Saves::Bool[S::Key_Save::ads_enabled].Value()) << "later clicks do nothing";
}

TEST_F(DeveloperToolsTest, SetReleaseEndsTheWorldOnTheEighthClickAndEveryLaterOne) {
    auto& world = Make("StageSpawner").AddComponent<game::StageSpawner>();
    // The address of owner only identifies the subscription; its value is not used.
    int ended = 0, owner = 0;
    game::StageSpawner::onEndStage.Add(&owner, "count", [&] { ++ended; });
    ButtonWith<game::SetRelease_Button>("SetReleaseButton").stage = &world;
    Click(7);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(image->color(), engine::Color::White());
    Click(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(image->color(), (engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
    // Two more clicks take the count from 1 to 3, so this button keeps acting after the eighth
    // click, unlike the two above.
    Click(2);
    EXPECT_EQ(ended, 3);
}

TEST_F(DeveloperToolsTest, CounterButtonCommitsAndTheCounterEventAndDisplayFollow) {
    BootAnalytics();
    S::Saves::Int[S::Key_Save::test_count].Value(2);
    engine::Text* labelPtr = nullptr;
    engine.Build([&] {
        auto& check = Make("SavesCheck").AddComponent<S::SavesCheck_Info>();
        labelPtr = &Make("TestCountValue").AddComponent<engine::Text>();
        check._testCountValue = labelPtr;
    });
    auto& label = *labelPtr;
    // No key is set on the check, so the built-in text is used with the saved count.
    EXPECT_EQ(label.text(), "Счетчик = 2");

    ButtonWith<S::IncreaseTestCount_Button>("IncreaseTestCountButton");
    Click(1);
    EXPECT_EQ(label.text(), "Счетчик = 3");
    // The new count is found in the stored data without a separate commit, so the click itself
    // saves.
    EXPECT_NE(prefs.GetString("data").find("test: 3"), std::string::npos);

    auto& counter = Make("TestCounterButton");
    auto& counterButton = counter.AddComponent<engine::Button>();
    counter.AddComponent<S::TestAnalytics_Button>()._testType =
        S::TestAnalytics_Button::TestType::Counter;
    auto& plain = Make("TestEventButton");
    auto& plainButton = plain.AddComponent<engine::Button>();
    plain.AddComponent<S::TestAnalytics_Button>();
    // Click drives only the button from ButtonWith, so these two need a frame of their own before
    // they are pressed.
    Frames(1);
    engine::LogCapture log;
    counterButton.Press();
    plainButton.Press();
    // The value 3 is the count left by the click above: 2 at the start, plus one.
    EXPECT_TRUE(log.Contains("Vorn Analytics: Event sent: test_counter\nvalue: 3"));
    EXPECT_TRUE(log.Contains("Vorn Analytics: Event sent: test_event"));
}

TEST_F(DeveloperToolsTest, TheCounterDisplayWithAKeyFollowsTheLanguage) {
    testing_support::Tables tables;
    tables.Add("localization_main",
               "h\nh\ntest_counter,Счетчик = {value},Counter = {value},Sayaç = {value}");
    S::Strings_LocalizedData strings;
    S::Sprites_LocalizedData sprites;
    S::TokenData tokens;
    strings.LoadData(tables.Map());
    auto& manager = Make("Localization").AddComponent<S::Localization>();
    manager._stringData = &strings;
    manager._spriteData = &sprites;
    manager._tokenData = &tokens;
    manager.Initialize();
    S::Localization::SetLanguage(S::Language::EN);
    S::Saves::Int[S::Key_Save::test_count].Value(3);
    engine::Text* labelPtr = nullptr;
    S::SavesCheck_Info* checkPtr = nullptr;
    engine.Build([&] {
        checkPtr = &Make("SavesCheck").AddComponent<S::SavesCheck_Info>();
        labelPtr = &Make("TestCountValue").AddComponent<engine::Text>();
        checkPtr->_testCountValue = labelPtr;
        checkPtr->_counterKey = "test_counter";
    });
    EXPECT_EQ(labelPtr->text(), "Counter = 3");
    S::Localization::SetLanguage(S::Language::TR);
    EXPECT_EQ(labelPtr->text(), "Sayaç = 3");
    // Assigning the key redraws nothing by itself. The language change that follows makes the
    // display look the key up again, and an unknown key falls back to the built-in text even in
    // English.
    checkPtr->_counterKey = "no_such_key";
    S::Localization::SetLanguage(S::Language::EN);
    EXPECT_EQ(labelPtr->text(), "Счетчик = 3") << "the built-in text";
    // The display is destroyed, and a frame run, while the local string tables still exist; locals
    // go away before the fixture does.
    checkPtr->Object().Destroy();
    Frames(1);
}
