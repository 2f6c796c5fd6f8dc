// Ads, analytics, review, leaderboards, the portal bridge, release mode and developer tools.
// Every value set here is a scene setting.
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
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
#include "vorn/leaderboards/LeaderboardWindow.h"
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

// A panel on its own canvas above the game, hidden until something shows it.
engine::SceneObject& Overlay(engine::SceneObject& parent, const std::string& name, int order) {
    auto& o = parent.GetEngine().CreateObject(name, &parent);
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    auto& r = engine::RectTransform::Of(o);
    r.SetAnchors({0, 0}, {1, 1});
    r.sizeDelta({0, 0});
    // The dimmed game behind; a child of its own, so a press on the window is not one on it.
    ui::Picture(ui::Fill(o, "Shade"), "", kShade);
    return o;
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
    auto& testAds = Child<Vorn::Test_AdService>(engine, adsObject, "Test_AdService");
    testAds._useInBuild = true;
    ads._services = {&portalAds, &testAds};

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

    auto& boardsObject = engine.CreateObject("Leaderboards", &vorn);
    auto& boards = boardsObject.AddComponent<Vorn::Leaderboards>();
    boards._debugLogs = settings.testVersion;
    auto& testBoard =
        Child<Vorn::Test_LeaderboardService>(engine, boardsObject, "Test_LeaderboardService");
    testBoard._useInBuild = true;
    testBoard._playerRegistered = true;
    testBoard._playerEntry = {"You", {"avatar_player"}, 0, 11};
    // A board longer than its window, as a portal's is.
    testBoard._entries = {{"Grak", {"avatar_1"}, 3200, 1}, {"Mogra", {"avatar_2"}, 2100, 2},
                          {"Uzul", {"avatar_3"}, 900, 3},  {"Brakka", {"avatar_1"}, 750, 4},
                          {"Thrug", {"avatar_2"}, 610, 5}, {"Zogga", {"avatar_3"}, 480, 6},
                          {"Murk", {"avatar_1"}, 320, 7},  {"Snarl", {"avatar_2"}, 200, 8},
                          {"Vorga", {"avatar_3"}, 120, 9}, {"Krull", {"avatar_1"}, 40, 10}};
    boards._services = {&testBoard};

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

    // The leaderboard, opened by its button: a title on the window's band, the player's own
    // row under it, then one row per entry.
    auto& board = Overlay(canvas, "LeaderboardWindow", 30);
    auto& boxRect = ui::Rect(board, "LeaderboardBox", ui::kCentre, {0, 0}, {900, 1040});
    boxRect.Object().AddComponent<WindowFit>();
    ui::Picture(boxRect, "window");
    auto& boardTitle = ui::Label(
        ui::Rect(boxRect.Object(), "LeaderboardTitle", ui::kTop, {0, -207}, {640, 110}).Object(),
        "Text", "Leaderboard", 64, kTitle);
    Localize(boardTitle, "leaderboard_title", parts);
    auto rowParts = [](engine::SceneObject& row) {
        auto& r = engine::RectTransform::Of(row);
        r.SetSize({700, 110});
        ui::Picture(r, "panel_row").raycastTarget(false);
        auto& entry = row.AddComponent<Vorn::LeaderboardEntryRow>();
        auto label = [&](const char* name, engine::Vec2 anchor, engine::Vec2 at,
                         engine::Vec2 size) {
            auto& l = ui::Rect(row, name, anchor, at, size).Object().AddComponent<engine::Text>();
            l.fontSize(42);
            l.color(kInk);
            l.wrap(false);
            return &l;
        };
        entry._rank = label("EntryRank", {0, 0.5f}, {50, 0}, {80, 90});
        entry._avatar =
            &ui::Picture(ui::Rect(row, "EntryAvatar", {0, 0.5f}, {140, 0}, {86, 86}), "");
        entry._playerName = label("EntryName", {0, 0.5f}, {360, 0}, {320, 90});
        ui::OneLine(*entry._playerName.Get(), 42);
        entry._playerName.Get()->alignment(engine::Text::HorizontalAlignment::Left,
                                           engine::Text::VerticalAlignment::Middle);
        entry._score = label("EntryScore", {1, 0.5f}, {-100, 0}, {170, 90});
        entry._score.Get()->alignment(engine::Text::HorizontalAlignment::Right,
                                      engine::Text::VerticalAlignment::Middle);
        return &entry;
    };
    auto& playerRow = ui::Rect(boxRect.Object(), "PlayerEntryRow", ui::kTop, {0, -430}, {700, 110});
    auto* playerEntry = rowParts(playerRow.Object());
    // The player's row is always "You", in the player's language, whatever name the service has.
    if (auto* name = playerEntry->_playerName.Get()) {
        playerEntry->_playerName = engine::Handle<engine::Text>();
        name->color(kTitle);
        Localize(*name, "leaderboard_you", parts);
    }
    // The entries scroll (a drag or the wheel) inside their area, clipped to it.
    auto& rows = ui::Rect(boxRect.Object(), "LeaderboardEntries", ui::kTop, {0, -700}, {720, 400});
    ui::Picture(rows, "", {0, 0, 0, 0});  // catches drags between the rows
    rows.Object().AddComponent<engine::RectMask2D>();
    auto& rowsScroll = rows.Object().AddComponent<engine::ScrollRect>();
    rowsScroll.wheelStep = 112;  // a row and its spacing
    auto& rowsContent = ui::Rect(rows.Object(), "LeaderboardRows", ui::kTop, {0, 0}, {700, 0});
    rowsContent.pivot({0.5f, 1});
    auto& rowsLayout = rowsContent.Object().AddComponent<engine::VerticalLayoutGroup>();
    rowsLayout.spacing = 12;
    rowsLayout.fitContentHeight = true;
    // Three rows and more than half of the next one show, so the list looks like one to scroll.
    rowsScroll.content(&rowsContent);
    auto& window = board.AddComponent<Vorn::LeaderboardWindow>();
    window._entryRowTemplate = {"LeaderboardEntryRow", [rowParts](engine::SceneObject& o) {
                                    rowParts(o);
                                    engine::RectTransform::Of(o).SetSize({700, 100});
                                }};
    window._playerEntryRow = playerEntry;
    window._content = &rowsContent.Object();
    window._scroll = &rowsScroll;
    auto* boardPtr = &board;
    engine::Handle<engine::SceneObject> boardHandle(boardPtr);
    auto closeBoard = [boardHandle] {
        if (auto* b = boardHandle.Get()) b->SetActive(false);
    };
    ui::MinHitArea(ui::ButtonAt(boxRect.Object(), "CloseLeaderboardButton", ui::kTopRight,
                                {-70, -70}, {120, 120}, "button_close", closeBoard)
                       .Object());
    if (auto* shade = board.Find("Shade"))
        shade->AddComponent<engine::Button>().onClick.Add(shade, "close", closeBoard);
    board.SetActive(false);
    ui::ButtonAt(side, "LeaderboardButton", ui::kTopRight, {-110, -200}, {150, 150},
                 "button_leaderboard", [boardHandle] {
                     if (auto* b = boardHandle.Get()) b->SetActive(true);
                 });
    // Its word beside it, over the walkers with the base's other labels.
    engine::SceneObject* labels = base ? base->Find("Labels") : nullptr;
    auto& boardWord = ui::ShadowedLabel(labels ? *labels : side, "LeaderboardCaption",
                                        ui::kTopRight, {-325, -200}, {250, 60});
    boardWord.text("Leaders");
    boardWord.alignment(engine::Text::HorizontalAlignment::Right,
                        engine::Text::VerticalAlignment::Middle);
    ui::OneLine(boardWord, 40);
    Localize(boardWord, "leaderboard_button", parts);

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
