// Offline earnings: the clock that measures the absence (boot scene) and the window that pays
// it (game scene). This file is their scene configuration: every value set here is a scene
// setting.
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/data/GameData.h"
#include "game/economy/OfflineEarnings.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuild.h"
#include "game/ui/WindowFit.h"

namespace game {
namespace {

constexpr engine::Color kGold{1.0f, 0.86f, 0.3f, 1};
constexpr engine::Color kDark{0.12f, 0.1f, 0.08f, 1};
constexpr engine::Color kInk{0.24f, 0.14f, 0.06f, 1};   // on the window's cream
constexpr engine::Color kTitle{0.3f, 0.16f, 0.42f, 1};  // on the window's yellow band

// The label first shows its key. Text and key go into the shared list, through which the wording
// can be set later; without a list the key stays on screen.
engine::Text& KeyedLabel(GameParts parts, engine::RectTransform& rect, const char* key, int size,
                         engine::Color color) {
    auto& text = rect.Object().AddComponent<engine::Text>(key);
    text.fontSize(size);
    text.color(color);
    if (parts.texts) parts.texts->push_back({&text, key});
    return text;
}

}  // namespace

void AddOfflineClock(engine::Engine& engine, BootParts parts, const RunSettings& settings) {
    auto& clock = engine.CreateObject("OfflineClock", &parts.vorn).AddComponent<OfflineClock>();
    // Has to be set before the clock hears its first announcement, the only time the value is
    // read.
    clock.extraAwaySeconds = settings.extraAwaySeconds;
}

OfflineEarnings& AddOfflineEarnings(engine::Engine& engine, GameParts parts,
                                    const RunSettings& settings) {
    auto& windowObject = engine.CreateObject("OfflineEarningsWindow", &parts.canvas);
    windowObject.AddComponent<engine::Canvas>().sortingOrder = 25;  // over the boss window
    auto& windowRect = engine::RectTransform::Of(windowObject);
    windowRect.SetAnchors({0, 0}, {1, 1});
    windowRect.sizeDelta({0, 0});
    ui::Picture(windowRect, "", {0, 0, 0, 0.6f});  // the game dimmed behind
    auto& box = ui::Rect(windowObject, "Box", ui::kCentre, {0, 0}, {860, 760});
    box.Object().AddComponent<WindowFit>();
    ui::Picture(box, "window");
    ui::OneLine(KeyedLabel(parts, ui::Rect(box.Object(), "Title", ui::kTop, {0, -175}, {640, 100}),
                           "offline_title", 60, kTitle),
                60);
    ui::OneLine(KeyedLabel(parts, ui::Rect(box.Object(), "Text", ui::kTop, {0, -320}, {700, 70}),
                           "offline_text", 44, kInk),
                44);

    auto& amountBox = ui::Rect(box.Object(), "AmountBox", ui::kCentre, {0, -40}, {520, 130});
    ui::Picture(amountBox, "panel_dark");
    ui::Picture(ui::Rect(amountBox.Object(), "Coin", {0, 0.5f}, {70, 0}, {90, 90}), "coin");
    auto& amount =
        ui::Label(ui::Rect(amountBox.Object(), "Amount", ui::kCentre, {45, 0}, {400, 120}).Object(),
                  "AmountText", "+0", 72, kGold);

    auto& earnings =
        engine.CreateObject("OfflineEarnings", &parts.root).AddComponent<OfflineEarnings>();
    earnings.window = &windowObject;
    earnings.amountText = &amount;
    if (settings.data) earnings.economy = &settings.data->economy;

    // The one word of "Collect" takes less room than "×2 за рекламу", which keeps its size.
    auto& collect = ui::ButtonAt(box.Object(), "OfflineCollect", ui::kBottom, {-200, 150},
                                 {260, 130}, "button_green", [&earnings] { earnings.Collect(); });
    ui::OneLine(
        KeyedLabel(parts, ui::Rect(collect.Object(), "Label", ui::kCentre, {0, 4}, {230, 110}),
                   "offline_collect", 46, kDark),
        46);
    auto& twice = ui::ButtonAt(box.Object(), "OfflineDouble", ui::kBottom, {140, 150}, {380, 130},
                               "button_green", [&earnings] { earnings.CollectDouble(); });
    ui::OneLine(
        KeyedLabel(parts, ui::Rect(twice.Object(), "Label", ui::kCentre, {0, 4}, {350, 110}),
                   "offline_double", 42, kDark),
        42);
    earnings.doubleButton = &twice.Object();
    earnings.collectButton = &engine::RectTransform::Of(collect.Object());

    windowObject.SetActive(false);  // shown by the earnings when something waits
    return earnings;
}

}  // namespace game
