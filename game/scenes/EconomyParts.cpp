// Offline earnings: the clock that measures the absence (boot scene) and the window that pays
// it (game scene). This file is their scene configuration: every value set here is a scene
// setting.
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/data/GameData.h"
#include "game/economy/OfflineEarnings.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuild.h"

namespace game {
namespace {

constexpr engine::Color kGold{1.0f, 0.86f, 0.3f, 1};
constexpr engine::Color kDark{0.12f, 0.1f, 0.08f, 1};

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
    auto& box = ui::Rect(windowObject, "Box", ui::kCentre, {0, 60}, {860, 760});
    ui::Picture(box, "window");
    KeyedLabel(parts, ui::Rect(box.Object(), "Title", ui::kTop, {0, -150}, {700, 90}),
               "offline_title", 60, kDark);
    KeyedLabel(parts, ui::Rect(box.Object(), "Text", ui::kTop, {0, -245}, {700, 70}),
               "offline_text", 42, kDark);

    auto& amountBox = ui::Rect(box.Object(), "AmountBox", ui::kCentre, {0, 20}, {520, 130});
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

    auto& collect = ui::ButtonAt(box.Object(), "OfflineCollect", ui::kBottom, {-200, 130},
                                 {340, 140}, "button_green", [&earnings] { earnings.Collect(); });
    KeyedLabel(parts, ui::Rect(collect.Object(), "Label", ui::kCentre, {0, 0}, {320, 120}),
               "offline_collect", 48, kDark);
    auto& twice = ui::ButtonAt(box.Object(), "OfflineDouble", ui::kBottom, {200, 130}, {340, 140},
                               "button_green", [&earnings] { earnings.CollectDouble(); });
    KeyedLabel(parts, ui::Rect(twice.Object(), "Label", ui::kCentre, {0, 0}, {320, 120}),
               "offline_double", 44, kDark);

    windowObject.SetActive(false);  // shown by the earnings when something waits
    return earnings;
}

}  // namespace game
