// Ads, analytics, review, leaderboards, the portal bridge, release mode and developer tools.
// Every value set here is a scene setting.
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/cheats/CheatButtons.h"
#include "game/release/Hack.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuild.h"
#include "game/ui/WindowFit.h"
#include "game/world/StageSpawner.h"
#include "vorn/ads/Test_AdService.h"
#include "vorn/analytics/AnalyticsEventsHandler.h"
#include "vorn/analytics/AppMetrica.h"
#include "vorn/analytics/AppMetrica_AnalyticsService.h"
#include "vorn/analytics/YandexMetrica_AnalyticsService.h"
#include "vorn/leaderboards/Leaderboards.h"
#include "vorn/saves/Saves.h"
#include "vorn/test/TestWidgets.h"
#include "vorn/ui/TestObjest.h"
#include "vorn/yandexgames/YG_Bridge.h"
#include "vorn/yandexgames/YandexGames_Services.h"

namespace game {
namespace {

namespace YG = Vorn::YandexGames;

constexpr const char* kAnalyticsFile = "analytics.jsonl";
constexpr engine::Color kDark{0.16f, 0.12f, 0.1f, 1};
constexpr engine::Color kInk{0.24f, 0.14f, 0.06f, 1};   // on the cream windows
constexpr engine::Color kTitle{0.3f, 0.16f, 0.42f, 1};  // on the windows' yellow band
constexpr engine::Color kShade{0, 0, 0, 0.6f};          // over the game behind a window
constexpr engine::Color kNotice{1.0f, 0.86f, 0.3f, 1};  // on the dark notice

template <typename T>
T& Child(engine::Engine& engine, engine::SceneObject& parent, const char* name) {
    return engine.CreateObject(name, &parent).AddComponent<T>();
}

// A label the language part shows in the current language.
void Localize(engine::Text& label, const char* key, const GameParts& parts) {
    if (parts.texts) parts.texts->push_back({&label, key});
}

// A plain button with a caption (its English text and its text key); the caller adds its
// handler.
engine::Button& CaptionButton(engine::SceneObject& parent, const std::string& name,
                              engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                              const std::string& caption, const char* key, const GameParts& parts) {
    auto& r = ui::Rect(parent, name, anchor, position, size);
    auto& image = ui::Picture(r, "button_green");
    auto& button = r.Object().AddComponent<engine::Button>();
    button.targetGraphic(&image);
    Localize(ui::Label(r.Object(), name + "Label", caption, 34, kDark), key, parts);
    return button;
}

engine::SceneObject& Overlay(engine::SceneObject& parent, const std::string& name, int order) {
    return ui::Overlay(parent, name, order, kShade);
}

}  // namespace

void AddPlatformServices(engine::Engine& engine, BootParts parts, const RunSettings& settings) {
    auto& vorn = parts.vorn;

    // The portal bridge: its objects are named after their classes, as the page addresses them.
    auto& bridge = engine.CreateObject("YandexGames", &vorn);
    Child<YG::YG_Sdk>(engine, bridge, "YG_Sdk");
    Child<YG::YG_Ads>(engine, bridge, "YG_Ads");
    Child<YG::YG_Saves>(engine, bridge, "YG_Saves");
    Child<YG::YG_Review>(engine, bridge, "YG_Review");
    Child<YG::YG_Analytics>(engine, bridge, "YG_Analytics");
    Child<YG::YG_GameReady>(engine, bridge, "YG_GameReady");

    // The portal keeps the save where a page is connected; the local store everywhere else.
    if (auto* savesObject = vorn.Find("Saves"))
        if (auto* saves = savesObject->GetComponent<Vorn::Saves>()) {
            auto& portal =
                Child<YG::YandexGames_SaveService>(engine, *savesObject, "YandexGames_SaveService");
            saves->_services.insert(saves->_services.begin(), &portal);
        }

    auto& adsObject = engine.CreateObject("Ads", &vorn);
    auto& ads = adsObject.AddComponent<Vorn::Ads>();
    ads._debugLogs = settings.testVersion;
    ads._interstitialCooldown = 63;
    auto& portalAds = Child<YG::YandexGames_AdService>(engine, adsObject, "YandexGames_AdService");
    // The developer's imitation ads in test versions only; elsewhere off the portal no ad can
    // be shown, and nothing offers one.
    auto& testAds = Child<Vorn::Test_AdService>(engine, adsObject, "Test_AdService");
    testAds._useInBuild = settings.testVersion;
    auto& noAds = Child<Vorn::NoAds_AdService>(engine, adsObject, "NoAds_AdService");
    ads._services = {&portalAds, &testAds, &noAds};

    // The desktop's analytics SDK writes its events beside the player's other files.
    Vorn::AppMetrica::Activate(engine::DataDirectory() / kAnalyticsFile);
    auto& analyticsObject = engine.CreateObject("Analytics", &vorn);
    auto& analytics = analyticsObject.AddComponent<Vorn::Analytics>();
    analytics._debugLogs = settings.testVersion;
    auto& metrica = Child<Vorn::YandexMetrica_AnalyticsService>(engine, analyticsObject,
                                                                "YandexMetrica_AnalyticsService");
    metrica._counterId = 0;  // the portal build sets its counter
    auto& appMetrica = Child<Vorn::AppMetrica_AnalyticsService>(engine, analyticsObject,
                                                                "AppMetrica_AnalyticsService");
    appMetrica._sendBufferEventKeys = {Vorn::AnalyticsEventsHandler::kStageClear};
    appMetrica.bLogEventsOnDevice = settings.testVersion;
    analytics._services = {&metrica, &appMetrica};
    Child<Vorn::AnalyticsEventsHandler>(engine, analyticsObject, "AnalyticsEventsHandler")
        ._onEndStage = &StageSpawner::onEndStage;

    auto& reviewObject = engine.CreateObject("Review", &vorn);
    auto& review = reviewObject.AddComponent<Vorn::Review>();
    review._debugLogs = settings.testVersion;
    auto& portalReview =
        Child<YG::YandexGames_ReviewService>(engine, reviewObject, "YandexGames_ReviewService");
    auto& testReview = Child<Vorn::Test_ReviewService>(engine, reviewObject, "Test_ReviewService");
    testReview._useInBuild = true;
    review._services = {&portalReview, &testReview};

    auto& boards = AddLeaderboards(engine, parts, settings);

    auto& hack = engine.CreateObject("Hack", &vorn).AddComponent<Hack>();
    hack.alwaysRelease = settings.alwaysRelease;
    hack.hackPrice = 100;
    hack._debugLogs = settings.testVersion;
    hack._priceSource = &ads;

    auto& list = parts.initializables;
    list.insert(list.end(), {&ads, &analytics, &review, &boards, &hack});
}

void AddPlatformServices(engine::Engine&, GameParts parts, const RunSettings& settings) {
    auto& canvas = parts.canvas;

    // The test ad service's imitation ads, above everything.
    auto& inter = Overlay(canvas, "TestAdInterstitialPanel", 40);
    Localize(ui::Label(inter, "TestAdInterstitialTitle", "Interstitial ad", 60),
             "test_ad_interstitial", parts);
    auto& closeInter = CaptionButton(inter, "CloseInterButton", ui::kCentre, {0, -100}, {420, 130},
                                     "Close", "test_ad_close", parts);
    auto& errorInter = CaptionButton(inter, "ErrorInterButton", ui::kCentre, {0, -260}, {420, 130},
                                     "Error", "test_ad_error", parts);
    inter.SetActive(false);
    auto& reward = Overlay(canvas, "TestAdRewardPanel", 40);
    Localize(ui::Label(reward, "TestAdRewardTitle", "Rewarded ad", 60), "test_ad_rewarded", parts);
    auto& accept = CaptionButton(reward, "AcceptRewardButton", ui::kCentre, {0, -100}, {420, 130},
                                 "Reward", "test_ad_reward", parts);
    auto& notRewarded = CaptionButton(reward, "NotRewardedButton", ui::kCentre, {0, -260},
                                      {420, 130}, "Skip", "test_ad_skip", parts);
    auto& errorReward = CaptionButton(reward, "ErrorRewardedButton", ui::kCentre, {0, -420},
                                      {420, 130}, "Error", "test_ad_error", parts);
    reward.SetActive(false);
    if (auto* testAds = dynamic_cast<Vorn::Test_AdService*>(Vorn::Ads::service())) {
        testAds->_interPanel = &inter;
        testAds->_closeInterButton = &closeInter;
        testAds->_errorInterButton = &errorInter;
        testAds->_rewardPanel = &reward;
        testAds->_acceptRewardButton = &accept;
        testAds->_notRewardedButton = &notRewarded;
        testAds->_errorRewardedButton = &errorReward;
    }

    // One button per ad kind, in test versions.
    // The developer tools stay folded away behind their button until a developer opens them, so
    // they cover nothing of the game at any screen shape.
    auto& tools = ui::Fill(canvas, "DeveloperTools");
    tools.Object().SetActive(false);
    engine::Handle<engine::SceneObject> toolsHandle(&tools.Object());
    // The buttons beside the game sit on the base, around the portal, so that nothing covers
    // the field at any screen shape.
    engine::SceneObject* base = canvas.Find("Lower");
    engine::SceneObject& side = base ? *base : canvas;
    auto& toolsButton = CaptionButton(side, "DeveloperToolsButton", ui::kTopLeft, {110, -420},
                                      {150, 80}, "Dev", "test_tools", parts);
    toolsButton.onClick.Add(&toolsButton, "toggle", [toolsHandle] {
        if (auto* t = toolsHandle.Get()) t->SetActive(!t->ActiveSelf());
    });
    toolsButton.Object().AddComponent<Vorn::TestObjest>();
    auto& adsWindow =
        ui::Rect(tools.Object(), "AdsTestWindow", ui::kTopLeft, {170, -420}, {300, 300});
    auto& adsTest = adsWindow.Object().AddComponent<Vorn::AdsTestWindow>();
    adsTest._interstitialButton =
        &CaptionButton(adsWindow.Object(), "InterstitialButton", ui::kTop, {0, -70}, {280, 110},
                       "Inter", "test_ad_show_interstitial", parts);
    adsTest._rewardedButton =
        &CaptionButton(adsWindow.Object(), "RewardedButton", ui::kTop, {0, -200}, {280, 110},
                       "Reward", "test_ad_show_rewarded", parts);
    adsWindow.Object().AddComponent<Vorn::TestObjest>();

    AddLeaderboardWindow(side, parts);

    // The ad notices: the icon while ads are on and release mode is off; the warning only
    // when an ad is about to start as well. The warning sits on the base, beside the portal,
    // off the battlefield.
    // The icon is a flat, dim tag that says what it is: a yellow "play" button there looked
    // like "watch an ad" and did nothing when tapped. Taps pass through it.
    auto& icon = ui::Rect(side, "HackedAdIcon", ui::kTopLeft, {160, -245}, {300, 60});
    ui::Picture(icon, "", {0.1f, 0.07f, 0.05f, 0.45f}).raycastTarget(false);
    auto& tag = ui::Label(icon.Object(), "Text", "Test ads", 40, {0.86f, 0.8f, 0.7f, 1});
    tag.raycastTarget(false);
    ui::OneLine(tag, 40);
    Localize(tag, "ads_test_notice", parts);
    icon.Object().AddComponent<HackedAdIcon_Info>();
    auto& notice = base ? ui::Rect(*base, "AdWarning", ui::kTopLeft, {215, -170}, {370, 110})
                        : ui::Rect(canvas, "AdWarning", ui::kBottom, {0, 80}, {370, 110});
    auto& warning = ui::Fill(notice.Object(), "AdWarningPanel");
    auto& coming = ui::Fill(warning.Object(), "AdWarningText");
    ui::Picture(coming, "panel_dark").raycastTarget(false);
    auto& warningText =
        ui::Label(coming.Object(), "Text", "An ad will start in a moment", 32, kNotice);
    Localize(warningText, "ad_warning", parts);
    warning.Object().AddComponent<AdComing_Notice>().notice = &coming.Object();
    coming.Object().SetActive(false);
    notice.Object().AddComponent<AdWarning_Info>()._warning = &warning.Object();

    if (!settings.testVersion) return;

    // The developer panel: cheats and test widgets, in test versions only.
    auto& panel =
        ui::Rect(tools.Object(), "DeveloperPanel", ui::kTopLeft, {170, -1000}, {300, 820});
    auto& list = panel.Object().AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 8;
    list.childControlWidth = true;
    auto button = [&](const char* name, const char* caption,
                      const char* key) -> engine::SceneObject& {
        return CaptionButton(panel.Object(), name, ui::kTopLeft, {0, 0}, {300, 90}, caption, key,
                             parts)
            .Object();
    };
    button("DeleteSavesButton", "Delete saves", "test_delete_saves")
        .AddComponent<DeleteSaves_Button>();
    button("SkipAdsButton", "Skip ads", "test_skip_ads").AddComponent<SkipAds_Button>();
    auto& endWorld =
        button("SetReleaseButton", "End world", "test_end_world").AddComponent<SetRelease_Button>();
    if (auto* world = parts.root.Find("StageSpawner"))
        endWorld.stage = world->GetComponent<StageSpawner>();
    if (settings.downloadRecord) {
        auto& download = button("DownloadRecordButton", "Save record", "test_download_record");
        auto handOver = settings.downloadRecord;
        download.GetComponent<engine::Button>()->onClick.Add(&download, "download", handOver);
    }
    button("IncreaseTestCountButton", "Count +1", "test_count_up")
        .AddComponent<Vorn::IncreaseTestCount_Button>();
    button("TestEventButton", "Test event", "test_event")
        .AddComponent<Vorn::TestAnalytics_Button>()
        ._testType = Vorn::TestAnalytics_Button::TestType::Event;
    button("TestCounterButton", "Test counter", "test_counter_event")
        .AddComponent<Vorn::TestAnalytics_Button>()
        ._testType = Vorn::TestAnalytics_Button::TestType::Counter;
    auto& check = ui::Rect(panel.Object(), "SavesCheck", ui::kTopLeft, {0, 0}, {300, 90});
    auto& info = check.Object().AddComponent<Vorn::SavesCheck_Info>();
    info._counterKey = "test_counter";
    info._adsCheck =
        &ui::Picture(ui::Rect(check.Object(), "AdsCheck", {0, 0.5f}, {45, 0}, {60, 60}), "");
    auto& count = ui::Rect(check.Object(), "TestCountValue", {1, 0.5f}, {-115, 0}, {220, 80});
    auto& countLabel = count.Object().AddComponent<engine::Text>();
    countLabel.fontSize(32);
    info._testCountValue = &countLabel;
}

}  // namespace game
