// The game scene: the battle above, the army and its interface below. This file is the scene's
// configuration; every value set here is a scene setting.
#include "engine/anim/SkeletonCache.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UiPath.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/WindowOpener.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitSpawner.h"
#include "game/data/GameData.h"
#include "game/economy/Barrack.h"
#include "game/economy/BuyFeedback.h"
#include "game/economy/MoneyController.h"
#include "game/economy/OfflineEarnings.h"
#include "game/economy/WaveManager.h"
#include "game/scenes/BattleTemplates.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuild.h"
#include "game/settings/GameSounds.h"
#include "game/stats/RunStats.h"
#include "game/ui/OrientationLayout.h"
#include "game/ui/WindowFit.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/upgrades/ParametersContext.h"
#include "game/upgrades/UpgradePanel.h"
#include "game/upgrades/UpgradesContext.h"
#include "game/world/BattleFeedback.h"
#include "game/world/BattleField.h"
#include "game/world/BattleFront.h"
#include "game/world/BossHealthBar.h"
#include "game/world/FieldDressing.h"
#include "game/world/OrcMover.h"
#include "game/world/PortalController.h"
#include "game/world/PortalHint.h"
#include "game/world/ScreenLayout.h"
#include "game/world/ScrollCamera.h"
#include "game/world/StageBar.h"
#include "game/world/StageSpawner.h"
#include "vorn/localization/Localization.h"
#include "vorn/localization/LocalizedString.h"
#include "vorn/saves/Saves.h"
#include "vorn/saves/UnsavedNotice.h"

namespace game {
namespace {

using engine::Vec2;
using Texts = std::vector<std::pair<engine::Text*, std::string>>;

constexpr engine::Color kGold{1.0f, 0.86f, 0.3f, 1};
constexpr engine::Color kDark{0.12f, 0.1f, 0.08f, 1};
// Texts on the cream panels and rows.
constexpr engine::Color kInk{0.24f, 0.14f, 0.06f, 1};
constexpr engine::Color kInkSoft{0.42f, 0.3f, 0.2f, 1};
constexpr engine::Color kEffect{0.1f, 0.42f, 0.12f, 1};
// The window titles, on the windows' yellow band.
constexpr engine::Color kTitle{0.3f, 0.16f, 0.42f, 1};
// Over the game behind a window.
constexpr engine::Color kShade{0, 0, 0, 0.6f};

// Where the walkers gather: their parent's origin, in the lower half's units.
constexpr Vec2 kWalkersOrigin{540, 420};

struct BarrackSetup {
    const char* key;
    const char* sprite;
    float x;
    std::vector<Vec2> path;  // in the walkers' space; the last point is the portal
    bool flipX;
};

engine::Template WalkerTemplate() {
    return {"Walker", [](engine::SceneObject& o) {
                auto& rect = engine::RectTransform::Of(o);
                rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rect.SetSize({90, 90});
                auto& art = o.AddComponent<engine::SkeletonGraphic>(
                    engine::SkeletonCache::Get("skeletons/orcs.json"), 150);
                auto& mover = o.AddComponent<OrcMover>();
                mover.speed = 260;
                mover.waitingRadius = 230;
                mover.animator = &art;
            }};
}

// A one-line label, left-aligned in its rect.
engine::Text& LineLabel(engine::RectTransform& rect, int font, engine::Color color) {
    auto& label = rect.Object().AddComponent<engine::Text>("");
    label.fontSize(font);
    label.color(color);
    label.alignment(engine::Text::HorizontalAlignment::Left,
                    engine::Text::VerticalAlignment::Middle);
    ui::OneLine(label, font);
    return label;
}

// A label left-aligned in a rect of the row.
engine::Text& RowLabel(engine::SceneObject& row, const char* name, Vec2 at, Vec2 size, int font,
                       engine::Color color) {
    return LineLabel(ui::Rect(row, name, {0, 0.5f}, at, size), font, color);
}

// A label left-aligned in a line of the row from x = `left` to `right` short of its right end,
// so it grows with the row.
engine::Text& RowLine(engine::SceneObject& row, const char* name, float left, float right, float y,
                      float height, int font, engine::Color color) {
    auto& rect = ui::Rect(row, name, {0, 0.5f}, {0, y}, {0, height});
    rect.SetAnchors({0, 0.5f}, {1, 0.5f});
    rect.anchoredPosition({(left - right) / 2, y});
    rect.sizeDelta({-(left + right), height});
    return LineLabel(rect, font, color);
}

// "Not enough gold" over the sum missing, on a dark plate, hidden until a press cannot pay;
// the buy button's feedback writes the sum.
void ShortNotice(BuyFeedback& look, engine::SceneObject& parent, const std::string& name,
                 engine::Vec2 anchor, Vec2 at) {
    auto& plate = ui::Rect(parent, name, anchor, at, {360, 116});
    ui::Picture(plate, "panel_dark").raycastTarget(false);
    auto& title =
        ui::Label(ui::Rect(plate.Object(), "Title", ui::kTop, {0, -33}, {330, 50}).Object(), "Text",
                  "Not enough gold", 36, engine::Color::White());
    ui::OneLine(title, 36);
    if (Vorn::Localization::instance)
        title.Object().AddComponent<Vorn::LocalizedString>("not_enough_gold", false);
    look.missingText =
        &ui::Label(ui::Rect(plate.Object(), "Missing", ui::kBottom, {0, 33}, {330, 50}).Object(),
                   "Text", "", 40, kGold);
    ui::OneLine(*look.missingText, 40);
    for (engine::Text* text : {&title, look.missingText}) text->raycastTarget(false);
    look.notice = &plate.Object();
    plate.Object().SetActive(false);
}

// An upgrade row is 900 units wide upright and 1420 on a screen's side: upright its
// description and effect take two lines each, on the side one, in type a phone can show at
// 12 px or more.
constexpr float kRowUpright = 284, kRowWide = 168;

engine::Template UpgradeRowTemplate() {
    return {
        "UpgradeRow", [](engine::SceneObject& o) {
            auto& rect = engine::RectTransform::Of(o);
            rect.SetSize({900, kRowUpright});
            ui::Picture(rect, "panel_row");
            auto& view = o.AddComponent<UpgradeView>();
            auto& icon = ui::Rect(o, "Icon", {0, 0.5f}, {82, 0}, {116, 116});
            view.image = &ui::Picture(icon, "coin");
            auto& shape = o.AddComponent<OrientationLayout>();
            shape.entries.push_back({&rect, 0, kRowUpright, 0, kRowWide, true});
            auto place = [&](engine::Text* label, float uprightY, float uprightHeight, float wideY,
                             float wideHeight, int uprightLines) {
                shape.entries.push_back({&engine::RectTransform::Of(label->Object()), uprightY,
                                         uprightHeight, wideY, wideHeight, false,
                                         label->Object().GetComponent<FitText>(), uprightLines, 1});
            };
            // Text columns from x = 160 to the button.
            view.nameText = &RowLabel(o, "Name", {310, 0}, {300, 56}, 44, kInk);
            view.levelText =
                &LineLabel(ui::Rect(o, "Level", {1, 0.5f}, {-330, 0}, {200, 50}), 40, kInkSoft);
            view.levelText->alignment(engine::Text::HorizontalAlignment::Right,
                                      engine::Text::VerticalAlignment::Middle);
            // From the name's left edge to the button.
            view.descriptionText = &RowLine(o, "Description", 160, 230, 0, 50, 40, kInkSoft);
            view.effectText = &RowLine(o, "Effect", 160, 230, 0, 50, 40, kEffect);
            place(view.nameText, 110, 56, 54, 56, 1);
            place(view.levelText, 110, 50, 54, 50, 1);
            // From the top of their boxes, so a line that needs no second one stays close
            // to the line above.
            place(view.descriptionText, 30, 96, 3, 50, 2);
            place(view.effectText, -70, 96, -48, 50, 2);
            for (engine::Text* line : {view.descriptionText, view.effectText})
                line->alignment(engine::Text::HorizontalAlignment::Left,
                                engine::Text::VerticalAlignment::Top);
            auto& buy = ui::Rect(o, "Buy", {1, 0.5f}, {-112, 0}, {196, 148});
            auto& buyImage = ui::Picture(buy, "button_green");
            auto& button = buy.Object().AddComponent<engine::Button>();
            button.targetGraphic(&buyImage);
            auto& handler = buy.Object().AddComponent<UpgradeBuyButton>();
            handler.priceText = &ui::Label(buy.Object(), "Price", "", 42, kDark);
            auto& look = buy.Object().AddComponent<BuyFeedback>();
            look.image = &buyImage;
            look.priceText = handler.priceText;
            view.upgradeButton = &handler;
            // Over the row's lines, beside the button.
            ShortNotice(look, o, "ShortNotice", {1, 0.5f}, {-400, 0});
        }};
}

// Set up as the scene is built, once the contexts are (it is created after them): the stage
// bar, the view and the portal's hint hold what they show from the scene's first frame on,
// whatever order the components' first frames run in.
struct FirstView : engine::Component {
    StageBar* bar = nullptr;
    ScrollCamera* scroll = nullptr;
    PortalHint* hint = nullptr;

    void OnCreated() override {
        if (bar) bar->Refresh();
        if (scroll) scroll->SnapToFront();
        if (hint) hint->Refresh();
    }
};

// A deleted save (the developer's button) starts the game scene again on the start values:
// the parameters' levels, the barracks and the world kept in memory would otherwise write the
// old progress back with the next purchase.
struct RestartWhenSavesDeleted : engine::Component {
    void OnCreated() override {
        Vorn::Saves::onDeleted.Add(this, "restart",
                                   [this] { GetEngine().LoadScene(kGameSceneIndex); });
    }
    void OnDestroyed() override { Vorn::Saves::onDeleted.Remove(this, "restart"); }
};

}  // namespace

void BuildGameScene(engine::Engine& engine, const RunSettings& settings) {
    BattleTemplates::DefineLayers();
    BattleTemplates::ConfigurePhysics(engine);
    Vorn::ButtonHandler::clickSound = GameSounds::click;
    auto& root = engine.CreateObject("Game");
    root.AddComponent<RunStats>();
    root.AddComponent<RestartWhenSavesDeleted>();
    auto* texts = new Texts();  // owned by the holder below for the scene's life
    struct TextsHolder : engine::Component {
        std::unique_ptr<Texts> texts;
    };
    root.AddComponent<TextsHolder>().texts.reset(texts);

    // ---- The view of the battle --------------------------------------------------------------
    // The rig's height frames the stages' band; the camera scrolls along x within it.
    auto& cameraRig = engine.CreateObject("CameraRig", &root);
    auto& cameraObject = engine.CreateObject("Main Camera", &cameraRig);
    cameraObject.LocalPosition({0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>(5.0f);
    camera.backgroundColor = {0.16f, 0.2f, 0.14f, 1};
    auto& scroll = engine.CreateObject("ScrollCamera", &root).AddComponent<ScrollCamera>();
    scroll.cameraToMove = &camera;
    scroll.scrollSpeed = 5;
    scroll.horizontalLimits = {0, 47.5f};
    scroll.front = [] { return BattleFrontX(); };
    scroll.giveBackDelay = 3;
    // The orcs' gate: the drawn ground left of the first stage, where the spawner puts them.
    auto& gate = engine.CreateObject("Gate", &root);
    gate.Position({-1.5f, StageSpawner::kStageHeight});
    auto& gateArt = gate.AddComponent<engine::SpriteRenderer>(engine::Sprite{"gate_forest"});
    gateArt.sortingOrder(-9999);  // over a cleared stage when a world resumes further on
    // The wilds beyond the field's two ends, where a pushed fight may go.
    auto& dressing = gate.AddComponent<FieldDressing>();
    dressing.gate = &gateArt;
    dressing.gates = {"gate_forest", "gate_crypt", "gate_wastes"};
    dressing.wildNames = {"wilds_forest", "wilds_crypt", "wilds_wastes"};
    dressing.camera = &camera;
    dressing.grounds = {{0.2f, 0.34f, 0.15f, 1}, {0.22f, 0.22f, 0.26f, 1}, {0.3f, 0.13f, 0.09f, 1}};
    auto wilds = [&](engine::Vec2 at) {
        auto& tile = engine.CreateObject("Wilds", &root);
        tile.Position(at);
        auto& art = tile.AddComponent<engine::SpriteRenderer>(engine::Sprite{"wilds_forest"});
        art.sortingOrder(-10001);
        dressing.wilds.push_back(&art);
    };
    for (float x : {-5.5f, -10.5f, 52.5f, 57.5f, 62.5f, 67.5f})
        wilds({x, StageSpawner::kStageHeight});
    // And a forest edge above the stages, seen over the field's top row.
    for (float x = -10.5f; x < 70; x += StageSpawner::kStageSpacing)
        wilds({x, BattleField::kGroundTop + BattleField::kGroundHeight / 2});

    auto& contextsObject = engine.CreateObject("Contexts", &root);
    auto& parameters = contextsObject.AddComponent<GlobalParametersContext>();
    auto& upgrades = contextsObject.AddComponent<UpgradesContext>();

    // ---- The interface -----------------------------------------------------------------------
    auto& canvasObject = engine.CreateObject("Canvas", &root);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.screenMatchMode = engine::Canvas::ScreenMatchMode::Shrink;
    engine::RectTransform::Of(canvasObject);

    // The lower half: fence, portal, waiting area, barracks, on ground from edge to edge.
    auto& backdrop = ui::Rect(canvasObject, "GroundBackdrop", ui::kBottom, {0, 480}, {1080, 960});
    ui::Picture(backdrop, "", {0.3f, 0.2f, 0.13f, 1});
    auto& lower = ui::Rect(canvasObject, "Lower", ui::kBottom, {0, 480}, {1080, 960});

    // Top bar: the money and the stage.
    auto& topBar = ui::Rect(canvasObject, "TopBar", ui::kTop, {0, -65}, {1080, 130});
    ui::Picture(topBar, "", {0.1f, 0.09f, 0.12f, 1});
    // The money left, the stage bar in the middle, room for the settings at the right: the bar
    // is wide enough for "Cycle 10 · World 3 · Boss!" in each language at its full size.
    auto& moneyBox = ui::Rect(topBar.Object(), "MoneyBox", {0, 0.5f}, {165, 0}, {270, 110});
    ui::Picture(moneyBox, "panel_dark");
    auto& moneyCoin = ui::Rect(moneyBox.Object(), "Coin", {0, 0.5f}, {52, 0}, {80, 80});
    ui::Picture(moneyCoin, "coin");
    auto& moneyLabel =
        ui::Label(ui::Rect(moneyBox.Object(), "Money", {0, 0.5f}, {178, 0}, {172, 100}).Object(),
                  "MoneyText", "500", 56, kGold);
    ui::OneLine(moneyLabel, 56);
    // The stage bar: placed by the layout (in the top bar, right of the money).
    auto& stageBarRect = ui::Rect(canvasObject, "StageBar", ui::kTop, {0, -65}, {620, 116});
    ui::Picture(stageBarRect, "panel_dark");
    auto& stageBar = stageBarRect.Object().AddComponent<StageBar>();
    auto& stageLabelRect =
        ui::Rect(stageBarRect.Object(), "Caption", ui::kTop, {0, -34}, {596, 50});
    stageBar.label = &stageLabelRect.Object().AddComponent<engine::Text>("");
    stageBar.label->fontSize(42);  // 18 px and more in a 2:1 window
    stageBar.label->color(kGold);
    ui::OneLine(*stageBar.label, 42);
    for (int i = 0; i < 10; ++i) {
        const bool boss = i == 9;
        auto& pip = ui::Rect(stageBarRect.Object(), "Pip" + std::to_string(i), ui::kBottomLeft,
                             {86.0f + 48 * float(i) + (boss ? 8 : 0), 32},
                             boss ? Vec2{44, 44} : Vec2{28, 28});
        stageBar.pips.push_back(&ui::Picture(pip, boss ? "icon_boss" : "pip"));
    }
    auto& money = engine.CreateObject("Money", &root).AddComponent<MoneyController>();
    auto& counter = moneyLabel.Object().AddComponent<MoneyCounter>();
    counter.text = &moneyLabel;
    money.counter = &counter;
    // Near the top of the battlefield, under the ad notice, while the saves cannot be written.
    auto& unsaved = ui::Rect(canvasObject, "UnsavedNotice", ui::kTop, {0, -270}, {760, 64});
    ui::Picture(unsaved, "", {0.55f, 0.1f, 0.08f, 0.9f});
    texts->push_back(
        {&ui::Label(unsaved.Object(), "Text", "Progress is not being saved", 38), "saves_failed"});
    root.AddComponent<Vorn::UnsavedNotice>().notice = &unsaved.Object();
    unsaved.Object().SetActive(false);  // until a commit fails, also on the first frame drawn

    ui::Picture(lower, "ground_panel");
    auto& fence = ui::Rect(lower.Object(), "Fence", ui::kTop, {0, -45}, {1080, 90});
    auto& fenceImage = ui::Picture(fence, "fence_forest");

    auto& waves = engine.CreateObject("WaveManager", &root).AddComponent<WaveManager>();
    waves.maxWaveTimer = 20;
    // A few hundred units is the field the battle and the browser's frame are built for: the
    // first hour peaks near 200, and near a thousand a game hour takes over ten times as long.
    waves.maxArmy = 500;
    auto& portalObject = engine.CreateObject("PortalController", &root);
    auto& portal = portalObject.AddComponent<PortalController>();
    portal.waveManager = &waves;
    // Behind the portal: its halo while it waits to be opened.
    auto& portalGlow =
        ui::Rect(lower.Object(), "PortalGlow", ui::kTopLeft, {540, -160}, {400, 400});
    ui::Picture(portalGlow, "glow").raycastTarget(false);
    portalGlow.Object().SetActive(false);
    auto& portalButton = ui::ButtonAt(lower.Object(), "PortalButton", ui::kTopLeft, {540, -160},
                                      {280, 280}, "portal_forest", [&portal] { portal.Click(); });
    auto& portalImage = *portalButton.Object().GetComponent<engine::Image>();
    auto& portalOpen =
        ui::Rect(portalButton.Object(), "PortalOpen", ui::kCentre, {0, 0}, {280, 280});
    auto& portalOpenImage = ui::Picture(portalOpen, "portal_forest_open");
    portalOpenImage.raycastTarget(false);
    portalOpen.Object().SetActive(false);
    portal.portal = &portalOpen.Object();

    const std::vector<BarrackSetup> setups{
        {"orc_warrior",
         "barrack_warrior",
         180,
         {{-360, -170}, {-330, -40}, {-170, 10}, {0, 380}},
         false},
        {"orc_archer", "barrack_archer", 540, {{0, -170}, {0, -60}, {0, 20}, {0, 380}}, false},
        {"orc_brute", "barrack_brute", 900, {{360, -170}, {330, -40}, {170, 10}, {0, 380}}, true},
    };
    std::vector<Barrack*> barracks;
    std::vector<BuyFeedback*> buyLooks;
    for (const auto& setup : setups) {
        auto& home = ui::Rect(lower.Object(), std::string("Barrack_") + setup.key, ui::kBottomLeft,
                              {setup.x, 300}, {260, 220});
        ui::Picture(home, setup.sprite);
        auto& barrack = home.Object().AddComponent<Barrack>();
        barrack.key = setup.key;
        barrack.orc = WalkerTemplate();
        barrack.portalController = &portal;
        barrack.flipX = setup.flipX;
        barrack.maxAmount = 15;
        if (settings.data) barrack.enemies = &settings.data->enemies;

        auto& buy = ui::Rect(lower.Object(), std::string("BuyOrc_") + setup.key, ui::kBottomLeft,
                             {setup.x, 108}, {300, 150});
        auto& buyImage = ui::Picture(buy, "button_green");
        buy.Object().AddComponent<engine::Button>().targetGraphic(&buyImage);
        auto& handler = buy.Object().AddComponent<BuyOrc>();
        handler.barrack = &barrack;
        auto& look = buy.Object().AddComponent<BuyFeedback>();
        look.image = &buyImage;
        auto& amount = ui::Rect(buy.Object(), "Amount", ui::kTop, {0, -40}, {280, 60});
        handler.amountText = &amount.Object().AddComponent<engine::Text>("0/15");
        handler.amountText->fontSize(44);
        handler.amountText->color(kDark);
        auto& cost = ui::Rect(buy.Object(), "Cost", ui::kBottom, {20, 40}, {220, 60});
        handler.costObject = &cost.Object();
        ui::Picture(ui::Rect(cost.Object(), "Coin", {0, 0.5f}, {10, 0}, {50, 50}), "coin");
        handler.costText = &ui::Label(cost.Object(), "CostText", "", 42, kDark);
        look.priceText = handler.costText;
        buyLooks.push_back(&look);
        barrack.button = &handler;
        barracks.push_back(&barrack);
    }
    waves.barracks = barracks;
    // The walkers come after the barracks, so they are drawn in front of them.
    auto& walkers = ui::Rect(lower.Object(), "Walkers", ui::kBottomLeft, kWalkersOrigin, {10, 10});
    // The labels of the base after the walkers, each over its dark copy: a crowd at the portal
    // hides neither the barracks' names nor the portal's hint.
    auto& labels = ui::Fill(lower.Object(), "Labels");
    for (const auto& setup : setups) {
        // Over its barrack's roof (the barrack is 220 high from y = 300).
        auto& name = ui::ShadowedLabel(labels.Object(), std::string("Name_") + setup.key,
                                       ui::kBottomLeft, {setup.x, 434}, {300, 50});
        texts->push_back({&name, setup.key});
        name.fontSize(42);
    }
    // Over each buy button (150 high from y = 108), over the walkers leaving the barracks.
    for (size_t i = 0; i < setups.size(); ++i)
        ShortNotice(*buyLooks[i], labels.Object(), std::string("ShortNotice_") + setups[i].key,
                    ui::kBottomLeft, {std::clamp(setups[i].x, 190.0f, 890.0f), 250});
    // Under the portal (280 high from 160 below the base's top).
    auto& hintText =
        ui::ShadowedLabel(labels.Object(), "PortalHint", ui::kTopLeft, {540, -320}, {520, 60});
    texts->push_back({&hintText, "portal_open"});
    hintText.text("Open portal");
    ui::OneLine(hintText, 42);
    auto& hint = portalButton.Object().AddComponent<PortalHint>();
    hint.portal = &portal;
    hint.waves = &waves;
    hint.hint = &hintText.Object();
    hint.glow = &portalGlow.Object();
    std::vector<ScreenLayout::PathSetup> pathSetups;
    for (size_t i = 0; i < setups.size(); ++i) {
        const BarrackSetup& setup = setups[i];
        auto& path = engine.CreateObject(std::string("Path_") + setup.key, &walkers.Object())
                         .AddComponent<engine::UiPath>(setup.path);
        engine::RectTransform::Of(path.Object()).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        barracks[i]->path = &path;
        barracks[i]->parent = &walkers.Object();
        // The points near the barrack stay with the bottom of the base; the portal with its top.
        ScreenLayout::PathSetup layout{&path, {}, setup.path.back()};
        for (size_t k = 0; k + 1 < setup.path.size(); ++k)
            layout.fromBottom.push_back(setup.path[k] + Vec2{0, kWalkersOrigin.y});
        pathSetups.push_back(std::move(layout));
    }

    // ---- The battle --------------------------------------------------------------------------
    engine.CreateObject("BattleManager", &root).AddComponent<BattleManager>();
    auto& units = engine.CreateObject("Units", &root);
    auto& spawner = engine.CreateObject("UnitSpawner", &root).AddComponent<UnitSpawner>();
    spawner.parent = &units;
    spawner.allyTemplate = BattleTemplates::Ally();
    spawner.enemyTemplate = BattleTemplates::Enemy();
    spawner.bossTemplate = BattleTemplates::Boss();
    spawner.X = {-2.4f, 0};
    spawner.Y = {2, 4.5f};

    // What the player sees of the blows, over the field and the base, under the windows.
    auto& feedbackOverlay = ui::Fill(canvasObject, "BattleFeedback");
    auto& feedback = feedbackOverlay.Object().AddComponent<BattleFeedback>();
    feedback.camera = &camera;
    feedback.worldParent = &engine.CreateObject("Sparks", &root);
    feedback.overlay = &feedbackOverlay;
    feedback.coinTarget = &moneyCoin;
    engine.CreateObject("BossHealthBar", &root).AddComponent<BossHealthBar>();

    // The upgrade panel, on its own canvas above the rest, closed at start. The game behind it
    // is dimmed; a tap on the dimmed game closes it.
    auto& panelObject = engine.CreateObject("UpgradePanel", &canvasObject);
    auto& panelCanvas = panelObject.AddComponent<engine::Canvas>();
    panelCanvas.sortingOrder = 10;
    engine::RectTransform::Of(panelObject).SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(panelObject).sizeDelta({0, 0});
    auto& panelShade = ui::Fill(panelObject, "UpgradeShade");
    ui::Picture(panelShade, "", kShade);
    panelShade.Object().AddComponent<engine::Button>();
    auto& panelBox = ui::Rect(panelObject, "UpgradeBox", ui::kCentre, {0, 0}, {1000, 1670});
    panelBox.Object().AddComponent<WindowFit>();
    auto& panelRect = ui::Fill(panelBox.Object(), "UpgradeSheet");
    auto& panelSheet = panelRect.Object();
    ui::Picture(panelRect, "panel");
    auto& panelTitle = ui::Rect(panelSheet, "Title", ui::kTop, {0, -80}, {760, 90});
    texts->push_back(
        {&panelTitle.Object().AddComponent<engine::Text>("Upgrades"), "upgrades_title"});
    texts->back().first->fontSize(60);
    texts->back().first->color(kInk);
    auto& anim = panelObject.AddComponent<LowerWindowAnimation>();
    anim.rect = &panelRect;
    anim.canvas = &panelCanvas;
    panelShade.Object().AddComponent<CloseLowerWindow>().anim = &anim;
    // Under the title, down to the sheet's foot.
    auto& rows = ui::Rect(panelSheet, "Rows", ui::kTop, {0, -55}, {920, 880});
    rows.SetAnchors({0, 0}, {1, 1});
    rows.sizeDelta({-80, -210});
    auto& layout = rows.Object().AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.childControlWidth = true;
    layout.padding = {10, 10, 0, 0};
    auto& manager = rows.Object().AddComponent<UpgradesManager>();
    manager.rowTemplate = UpgradeRowTemplate();
    manager.waveManager = &waves;
    auto& closeUpgrades = ui::ButtonAt(panelSheet, "CloseUpgrades", ui::kTopRight, {-75, -75},
                                       {120, 120}, "button_close", [] {});
    closeUpgrades.Object().AddComponent<CloseLowerWindow>().anim = &anim;
    ui::MinHitArea(closeUpgrades.Object());
    panelCanvas.Enabled(false);
    auto& upgradesButton = ui::ButtonAt(lower.Object(), "UpgradesButton", ui::kBottomLeft,
                                        {960, 560}, {150, 150}, "button_upgrades", [] {})
                               .Object();
    upgradesButton.AddComponent<OpenLowerWindow>().anim = &anim;
    // A beating mark while some upgrade can be bought, and the button's word beside it.
    auto& badge = ui::Rect(upgradesButton, "UpgradesBadge", ui::kTopRight, {-14, -14}, {54, 54});
    ui::Picture(badge, "badge").raycastTarget(false);
    auto& mark = ui::Label(badge.Object(), "Mark", "!", 40, engine::Color::White());
    mark.raycastTarget(false);
    auto& marker = upgradesButton.AddComponent<UpgradesBadge>();
    marker.upgrades = &upgrades;
    marker.badge = &badge.Object();
    badge.Object().SetActive(false);
    auto& upgradesWord = ui::ShadowedLabel(labels.Object(), "UpgradesCaption", ui::kBottomLeft,
                                           {755, 560}, {250, 60});
    texts->push_back({&upgradesWord, "upgrades_button"});
    upgradesWord.text("Upgrades");
    upgradesWord.alignment(engine::Text::HorizontalAlignment::Right,
                           engine::Text::VerticalAlignment::Middle);
    ui::OneLine(upgradesWord, 40);

    // The boss-defeated window, over everything.
    auto& windowObject = engine.CreateObject("BossDefeatedWindow", &canvasObject);
    auto& windowCanvas = windowObject.AddComponent<engine::Canvas>();
    windowCanvas.sortingOrder = 20;
    auto& windowRect = engine::RectTransform::Of(windowObject);
    windowRect.SetAnchors({0, 0}, {1, 1});
    windowRect.sizeDelta({0, 0});
    ui::Picture(windowRect, "", kShade);
    auto& box = ui::Rect(windowObject, "Box", ui::kCentre, {0, 0}, {900, 1010});
    box.Object().AddComponent<WindowFit>();
    ui::Picture(box, "window");
    // The title, what the world paid, then what the player keeps. The window fills in its own
    // texts: they name the world and the cycle.
    auto& windowTexts = windowObject.AddComponent<BossDefeatedWindow>();
    auto& title = ui::Rect(box.Object(), "Title", ui::kTop, {0, -170}, {680, 110});
    windowTexts.title = &title.Object().AddComponent<engine::Text>("Boss defeated!");
    windowTexts.title->color(kTitle);
    ui::OneLine(*windowTexts.title, 70);
    auto& caption = ui::Rect(box.Object(), "RewardCaption", ui::kTop, {0, -345}, {720, 60});
    windowTexts.rewardCaption = &caption.Object().AddComponent<engine::Text>("");
    windowTexts.rewardCaption->color(kInk);
    ui::OneLine(*windowTexts.rewardCaption, 40);
    auto& rewardBox = ui::Rect(box.Object(), "RewardBox", ui::kTop, {0, -445}, {420, 110});
    ui::Picture(rewardBox, "panel_dark");
    ui::Picture(ui::Rect(rewardBox.Object(), "Coin", {0, 0.5f}, {65, 0}, {80, 80}), "coin");
    windowTexts.rewardText = &ui::Label(
        ui::Rect(rewardBox.Object(), "Reward", ui::kCentre, {40, 0}, {300, 100}).Object(),
        "RewardText", "+0", 64, kGold);
    // As wide as the box leaves it: a wide screen's wider window reads in fewer lines.
    auto& body = ui::Rect(box.Object(), "Text", ui::kTop, {0, -620}, {640, 210});
    body.SetAnchors({0, 1}, {1, 1});
    body.sizeDelta({-260, 210});
    body.anchoredPosition({0, -620});
    windowTexts.body = &body.Object().AddComponent<engine::Text>("");
    windowTexts.body->fontSize(40);
    windowTexts.body->color(kInk);

    auto& stages = engine.CreateObject("Stages", &root);
    auto& world = engine.CreateObject("StageSpawner", &root).AddComponent<StageSpawner>();
    world.stageTemplate = BattleTemplates::StageTemplate();
    world.xOffset = 2.5f;
    world.parent = &stages;
    world.spawner = &spawner;
    world.bossDefeatedWindow = &windowObject;
    world.fences = {{"fence_forest"}, {"fence_crypt"}, {"fence_wastes"}};
    world.portals = {{"portal_forest"}, {"portal_crypt"}, {"portal_wastes"}};
    world.stagesSprites = {{"stage_forest"}, {"stage_crypt"}, {"stage_wastes"}};
    world.fenceImage = &fenceImage;
    world.portalImage = &portalImage;
    world.portalController = &portal;
    world.waveManager = &waves;
    world.gate = &gate;

    auto& next = ui::Rect(box.Object(), "NextWorldButton", ui::kBottom, {0, 130}, {580, 140});
    auto& nextImage = ui::Picture(next, "button_green");
    next.Object().AddComponent<engine::Button>().targetGraphic(&nextImage);
    auto& nextButton = next.Object().AddComponent<NextWorldButton>();
    nextButton.window = &windowObject;
    nextButton.stageSpawner = &world;
    nextButton.barracks = barracks;
    auto& nextLabel = ui::Rect(next.Object(), "Label", ui::kCentre, {0, 4}, {540, 120});
    windowTexts.buttonLabel = &nextLabel.Object().AddComponent<engine::Text>("Next world");
    windowTexts.buttonLabel->color(kDark);
    ui::OneLine(*windowTexts.buttonLabel, 48);
    windowObject.SetActive(false);

    if (settings.data) {
        parameters.so = &settings.data->globalParameters;
        upgrades.so = &settings.data->upgrades;
        spawner.enemies = &settings.data->enemies;
        world.levels = &settings.data->levels;
        world.economy = &settings.data->economy;
    }

    auto& screenLayout = root.AddComponent<ScreenLayout>();
    screenLayout.canvas = &canvas;
    screenLayout.base = &lower;
    screenLayout.backdrop = &backdrop;
    screenLayout.topBar = &topBar;
    screenLayout.stageBar = &stageBarRect;
    screenLayout.walkers = &walkers;
    screenLayout.walkersBelowTop = ScreenLayout::kBaseHeight - kWalkersOrigin.y;
    screenLayout.paths = std::move(pathSetups);
    screenLayout.camera = &camera;
    screenLayout.cameraRig = &cameraRig;
    screenLayout.scroll = &scroll;
    screenLayout.bandBottom = BattleField::kBottom;
    screenLayout.bandTop = BattleField::kTop;
    screenLayout.fieldLeft = -13;  // the wilds' ends
    screenLayout.fieldRight = 70;
    screenLayout.minHalfWidth = 2.0f;
    screenLayout.windows = {{&panelBox, {1000, 1670}, {1500, 1090}},
                            {&box, {900, 1010}, {1200, 1010}}};
    screenLayout.Apply();

    if (settings.autoplay) {
        auto& bot = engine.CreateObject("AutoplayBot", &root).AddComponent<AutoplayBot>();
        // A replay's presses come from its record; the bot stays as the scene had it.
        if (settings.replaying) bot.Enabled(false);
    }
    if (settings.openWindow) {
        auto& opener = engine.CreateObject("WindowOpener", &root).AddComponent<WindowOpener>();
        opener.window = settings.openWindow->name;
        opener.at = settings.openWindow->at;
    }

    auto& offline = AddOfflineEarnings(engine, GameParts{root, canvasObject, texts}, settings);

    // The services first: their labels join the texts the language part fills in.
    AddPlatformServices(engine, GameParts{root, canvasObject, texts}, settings);
    AddLanguageAndSound(engine, GameParts{root, canvasObject, texts}, settings);

    // Created last, so the contexts it sets up exist when it does.
    auto& resume = contextsObject.AddComponent<EndedWorldResume>();
    resume.barracks = barracks;
    if (settings.data) resume.economy = &settings.data->economy;
    auto& start = contextsObject.AddComponent<ParametersContext>();
    start.contexts = {&resume, &parameters, &upgrades, &money, &waves};
    if (settings.data) start.contexts.push_back(&world);
    start.contexts.push_back(&offline);
    start.upgradesManager = &manager;
    auto& firstView = contextsObject.AddComponent<FirstView>();
    firstView.bar = &stageBar;
    firstView.scroll = &scroll;
    firstView.hint = &hint;
}

}  // namespace game
