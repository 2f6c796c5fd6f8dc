// The leaderboards: the manager and its services (boot scene), the window and its button
// (game scene). Every value set here is a scene setting.
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuild.h"
#include "game/ui/WindowFit.h"
#include "game/world/ProgressScore.h"
#include "game/world/ScreenLayout.h"
#include "vorn/leaderboards/LeaderboardWindow.h"
#include "vorn/yandexgames/YandexGames_LeaderboardService.h"

namespace game {
namespace {

constexpr engine::Color kDark{0.16f, 0.12f, 0.1f, 1};
constexpr engine::Color kInk{0.24f, 0.14f, 0.06f, 1};    // on the cream window
constexpr engine::Color kInkSoft{0.42f, 0.3f, 0.2f, 1};  // what the score counts, the status
constexpr engine::Color kTitle{0.3f, 0.16f, 0.42f, 1};   // on the window's yellow band
constexpr engine::Color kShade{0, 0, 0, 0.6f};           // over the game behind the window

// The window is taller upright, where a phone has room for more rows.
constexpr engine::Vec2 kUpright{900, 1300}, kWide{900, 1040};

void Localize(engine::Text& label, const char* key, const GameParts& parts) {
    if (parts.texts) parts.texts->push_back({&label, key});
}

// The parts of a row: rank, avatar, name, score.
Vorn::LeaderboardEntryRow& RowParts(engine::SceneObject& row, float height) {
    auto& r = engine::RectTransform::Of(row);
    r.SetSize({700, height});
    ui::Picture(r, "panel_row").raycastTarget(false);
    auto& entry = row.AddComponent<Vorn::LeaderboardEntryRow>();
    entry._placeholder = {"avatar_guest"};
    auto label = [&](const char* name, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
        auto& l = ui::Rect(row, name, anchor, at, size).Object().AddComponent<engine::Text>();
        l.fontSize(42);
        l.color(kInk);
        l.wrap(false);
        return &l;
    };
    entry._rank = label("EntryRank", {0, 0.5f}, {50, 0}, {80, 90});
    ui::OneLine(*entry._rank.Get(), 42);
    entry._avatar = &ui::Picture(ui::Rect(row, "EntryAvatar", {0, 0.5f}, {140, 0}, {86, 86}), "");
    entry._playerName = label("EntryName", {0, 0.5f}, {360, 0}, {320, 90});
    ui::OneLine(*entry._playerName.Get(), 42);
    entry._playerName.Get()->alignment(engine::Text::HorizontalAlignment::Left,
                                       engine::Text::VerticalAlignment::Middle);
    entry._score = label("EntryScore", {1, 0.5f}, {-100, 0}, {170, 90});
    ui::OneLine(*entry._score.Get(), 42);
    entry._score.Get()->alignment(engine::Text::HorizontalAlignment::Right,
                                  engine::Text::VerticalAlignment::Middle);
    return entry;
}

}  // namespace

Vorn::Leaderboards& AddLeaderboards(engine::Engine& engine, BootParts parts,
                                    const RunSettings& settings) {
    auto& boardsObject = engine.CreateObject("Leaderboards", &parts.vorn);
    auto& boards = boardsObject.AddComponent<Vorn::Leaderboards>();
    boards._debugLogs = settings.testVersion;
    // The portal's own boards where a page is connected; the test board everywhere else.
    auto& portalBoard = engine.CreateObject("YandexGames_LeaderboardService", &boardsObject)
                            .AddComponent<Vorn::YandexGames::YandexGames_LeaderboardService>();
    auto& testBoard = engine.CreateObject("Test_LeaderboardService", &boardsObject)
                          .AddComponent<Vorn::Test_LeaderboardService>();
    testBoard._useInBuild = true;
    testBoard._playerRegistered = true;
    // No rank: the player takes the place their score earns among these.
    testBoard._playerEntry = {"You", {"avatar_player"}, 0, 0};
    // A board longer than its window, as a portal's is; scores are stages cleared.
    testBoard._entries = {{"Grak", {"avatar_1"}, 185, 1}, {"Mogra", {"avatar_2"}, 142, 2},
                          {"Uzul", {"avatar_3"}, 120, 3}, {"Brakka", {"avatar_1"}, 96, 4},
                          {"Thrug", {"avatar_2"}, 75, 5}, {"Zogga", {"avatar_3"}, 58, 6},
                          {"Murk", {"avatar_1"}, 41, 7},  {"Snarl", {"avatar_2"}, 30, 8},
                          {"Vorga", {"avatar_3"}, 18, 9}, {"Krull", {"avatar_1"}, 9, 10}};
    boards._services = {&portalBoard, &testBoard};
    return boards;
}

void AddLeaderboardWindow(engine::SceneObject& base, GameParts parts) {
    // The leaderboard, opened by its button: a title on the window's band, what the score
    // counts, the player's own row (or, for a portal's guest, the way to sign in), a status
    // line, then one row per entry.
    auto& board = ui::Overlay(parts.canvas, "LeaderboardWindow", 30, kShade);
    auto& shade = *board.Find("Shade");
    auto& boxRect = ui::Rect(board, "LeaderboardBox", ui::kCentre, {0, 0}, kUpright);
    boxRect.Object().AddComponent<WindowFit>();
    if (auto* layout = parts.root.GetComponent<ScreenLayout>()) {
        layout->windows.push_back({&boxRect, kUpright, kWide});
        layout->Apply();
    }
    ui::Picture(boxRect, "window");
    auto& box = boxRect.Object();
    Localize(ui::Label(ui::Rect(box, "LeaderboardTitle", ui::kTop, {0, -207}, {640, 110}).Object(),
                       "Text", "Leaderboard", 64, kTitle),
             "leaderboard_title", parts);
    auto& counts =
        ui::Label(ui::Rect(box, "LeaderboardCounts", ui::kTop, {0, -336}, {720, 60}).Object(),
                  "Text", "Score: stages cleared", 40, kInkSoft);
    ui::OneLine(counts, 40);
    Localize(counts, "leaderboard_counts", parts);

    auto& playerRow = ui::Rect(box, "PlayerEntryRow", ui::kTop, {0, -430}, {700, 110});
    auto& playerEntry = RowParts(playerRow.Object(), 110);
    // The player's row is always "You", in the player's language, whatever name the service has.
    if (auto* name = playerEntry._playerName.Get()) {
        playerEntry._playerName = engine::Handle<engine::Text>();
        name->color(kTitle);
        Localize(*name, "leaderboard_you", parts);
    }
    auto& window = board.AddComponent<Vorn::LeaderboardWindow>();
    auto& signIn = ui::ButtonAt(box, "LeaderboardSignIn", ui::kTop, {0, -430}, {700, 130},
                                "button_green", [&window] { window.SignIn(); });
    auto& signInText =
        ui::Label(ui::Rect(signIn.Object(), "Label", ui::kCentre, {0, 2}, {660, 120}).Object(),
                  "Text", "Sign in to join the leaderboard", 40, kDark);
    signInText.wrap(true);
    Localize(signInText, "leaderboard_sign_in", parts);
    signIn.Object().SetActive(false);

    // The entries scroll (a drag or the wheel) inside their area, clipped to it, from under
    // the player's row to the window's foot.
    auto& rows = ui::Rect(box, "LeaderboardEntries", ui::kTop, {0, -220}, {720, 400});
    rows.SetAnchors({0, 0}, {1, 1});
    rows.sizeDelta({-180, -560});
    ui::Picture(rows, "", {0, 0, 0, 0});  // catches drags between the rows
    rows.Object().AddComponent<engine::RectMask2D>();
    auto& rowsScroll = rows.Object().AddComponent<engine::ScrollRect>();
    rowsScroll.wheelStep = 112;  // a row and its spacing
    auto& rowsContent = ui::Rect(rows.Object(), "LeaderboardRows", ui::kTop, {0, 0}, {700, 0});
    rowsContent.pivot({0.5f, 1});
    auto& rowsLayout = rowsContent.Object().AddComponent<engine::VerticalLayoutGroup>();
    rowsLayout.spacing = 12;
    rowsLayout.fitContentHeight = true;
    rowsScroll.content(&rowsContent);
    // Loading, an empty board, or why it could not be read: over the list's top.
    auto& status =
        ui::Label(ui::Rect(box, "LeaderboardStatus", ui::kTop, {0, -590}, {720, 110}).Object(),
                  "LeaderboardStatusText", "", 40, kInkSoft);
    status.wrap(true);

    window._entryRowTemplate = {"LeaderboardEntryRow",
                                [](engine::SceneObject& o) { RowParts(o, 100); }};
    window._playerEntryRow = &playerEntry;
    window._content = &rowsContent.Object();
    window._scroll = &rowsScroll;
    window._status = &status;
    window._signIn = &signIn.Object();
    engine::Handle<engine::SceneObject> boardHandle(&board);
    auto closeBoard = [boardHandle] {
        if (auto* b = boardHandle.Get()) b->SetActive(false);
    };
    ui::MinHitArea(ui::ButtonAt(box, "CloseLeaderboardButton", ui::kTopRight, {-70, -70},
                                {120, 120}, "button_close", closeBoard)
                       .Object());
    shade.AddComponent<engine::Button>().onClick.Add(&shade, "close", closeBoard);
    board.SetActive(false);
    base.GetEngine().CreateObject("ProgressScore", &parts.root).AddComponent<ProgressScore>();
    ui::ButtonAt(base, "LeaderboardButton", ui::kTopRight, {-110, -200}, {150, 150},
                 "button_leaderboard", [boardHandle] {
                     if (auto* b = boardHandle.Get()) b->SetActive(true);
                 });
    // Its word beside it, over the walkers with the base's other labels.
    engine::SceneObject* labels = base.Find("Labels");
    auto& boardWord = ui::ShadowedLabel(labels ? *labels : base, "LeaderboardCaption",
                                        ui::kTopRight, {-325, -200}, {250, 60});
    boardWord.text("Leaders");
    boardWord.alignment(engine::Text::HorizontalAlignment::Right,
                        engine::Text::VerticalAlignment::Middle);
    ui::OneLine(boardWord, 40);
    Localize(boardWord, "leaderboard_button", parts);
}

}  // namespace game
