#include "game/autoplay/AutoplayBot.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/world/BattleFront.h"
#include "game/world/Stage.h"
#include "game/world/StageSpawner.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace game {
namespace {

// The orcs in the order the bot hires them: a front of warriors, archers behind, a brute now
// and then.
const char* const kHireOrder[] = {"orc_warrior", "orc_warrior", "orc_archer",
                                  "orc_warrior", "orc_archer",  "orc_brute"};
// Orcs hired in a world before the bot spends on upgrades again.
constexpr int kArmyBeforeUpgrades = 10;
// The upgrades in the order the bot values them.
const char* const kUpgradeOrder[] = {"damage", "hp", "lootAdded", "spawnRate", "speed"};

}  // namespace

double ParseShortMoney(const std::string& text) {
    if (text.empty()) return -1;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return -1;
    switch (*end) {
        case 'K':
            return v * 1e3;
        case 'M':
            return v * 1e6;
        case 'B':
            return v * 1e9;
        default:
            return v;
    }
}

bool AutoplayBot::Visible(const std::string& name) const {
    engine::SceneObject* o = GetEngine().Find(name);
    if (!o || !o->ActiveInHierarchy()) return false;
    auto* canvas = o->GetComponentInParent<engine::Canvas>();
    return !canvas || canvas->IsDrawn();
}

bool AutoplayBot::Interactable(const std::string& name) const {
    engine::SceneObject* o = GetEngine().Find(name);
    auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable() && Visible(name);
}

std::string AutoplayBot::TextOf(const std::string& name) const {
    engine::SceneObject* o = GetEngine().Find(name);
    auto* text = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

bool AutoplayBot::Press(const std::string& name) {
    if (!Visible(name)) return false;
    engine::SceneObject* o = GetEngine().Find(name);
    auto& rect = engine::RectTransform::Of(*o);
    engine::PointerInput::Of(GetEngine()).Click(engine::ScreenCenterOf(rect));
    return true;
}

void AutoplayBot::OnFrame() {
    const double now = GetEngine().Time().time;
    if (reportInterval > 0 && now >= nextReport_) {
        Report();
        nextReport_ = now + reportInterval;
    }
    if (dragStep_ > 0) {
        FollowTheFight();
        return;
    }
    if (now < nextAction_) return;
    nextAction_ = now + actionInterval;
    if (!Act()) FollowTheFight();
}

bool AutoplayBot::Act() {
    if (Visible("OfflineEarningsWindow")) return Press("OfflineCollect");
    if (Visible("BossDefeatedWindow")) {
        panelOpen_ = false;
        return Press("NextWorldButton");
    }
    if (panelOpen_) {
        if (BuyUpgrade()) return true;
        panelOpen_ = false;
        return Press("CloseUpgrades");
    }
    const double now = GetEngine().Time().time;
    if (now >= nextUpgradeVisit_ && Interactable("UpgradesButton")) {
        nextUpgradeVisit_ = now + upgradeVisitInterval;
        panelOpen_ = true;
        return Press("UpgradesButton");
    }
    if (HireOrc()) return true;
    // Open the portal once there is someone to send.
    auto* portal = GetEngine().Find("PortalOpen");
    if (portal && !portal->ActiveSelf() && Interactable("PortalButton")) {
        for (const char* key : {"orc_warrior", "orc_archer", "orc_brute"}) {
            const std::string count = OrcCountText(key);
            if (!count.empty() && count[0] != '0') return Press("PortalButton");
        }
    }
    return false;
}

std::string AutoplayBot::OrcCountText(const std::string& key) const {
    engine::SceneObject* o = GetEngine().Find("BuyOrc_" + key);
    engine::SceneObject* amount = o ? o->Find("Amount") : nullptr;
    auto* text = amount ? amount->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

double AutoplayBot::OrcPrice(const std::string& key) const {
    engine::SceneObject* o = GetEngine().Find("BuyOrc_" + key);
    engine::SceneObject* cost = o ? o->Find("Cost/CostText") : nullptr;
    auto* costText = cost ? cost->GetComponent<engine::Text>() : nullptr;
    if (!costText || OrcCountText(key) == "MAX") return -1;
    return ParseShortMoney(costText->text());
}

bool AutoplayBot::HireOrc() {
    const double money = ParseShortMoney(TextOf("MoneyText"));
    const size_t n = sizeof kHireOrder / sizeof *kHireOrder;
    for (size_t tries = 0; tries < n; ++tries) {
        const std::string key = kHireOrder[(size_t(hires_) + tries) % n];
        const double price = OrcPrice(key);
        // The texts are rounded ("3K"): the same text on both sides may be money short of the
        // price, and a refused press would be made again at every step instead of anything else.
        if (price < 0 || price >= money) continue;
        hires_ = int((size_t(hires_) + tries + 1) % n);
        return Press("BuyOrc_" + key);
    }
    return false;
}

bool AutoplayBot::BuyUpgrade() {
    const double money = ParseShortMoney(TextOf("MoneyText"));
    engine::SceneObject* rows = GetEngine().Find("Rows");
    if (!rows) return false;
    // A new world starts without orcs, and an army that is never rebuilt earns nothing: the
    // world's army comes first, and upgrades wait until it holds a few orcs (or every barrack
    // is full). After that an upgrade is bought with what is left above a small reserve, which
    // covers the rounding of the money and price texts (up to 50 each below a hundred thousand).
    int hired = 0;
    bool allFull = true;
    for (const char* key : {"orc_warrior", "orc_archer", "orc_brute"}) {
        // "3/15" while it takes orcs; a full barrack shows "MAX" in the player's language.
        const std::string count = OrcCountText(key);
        if (!count.empty() && !std::isdigit(static_cast<unsigned char>(count[0]))) {
            hired += kArmyBeforeUpgrades;
            continue;
        }
        allFull = false;
        hired += std::atoi(count.c_str());
    }
    if (!allFull && hired < kArmyBeforeUpgrades) return false;
    const double reserve = 150;
    for (const char* key : kUpgradeOrder) {
        for (engine::SceneObject* row : rows->Children()) {
            engine::SceneObject* buy = row->Find("Buy");
            auto* price = buy ? buy->Find("Price") : nullptr;
            auto* text = price ? price->GetComponent<engine::Text>() : nullptr;
            if (!text || !buy->GetComponent<engine::Button>() ||
                !buy->GetComponent<engine::Button>()->IsInteractable())
                continue;
            if (row->Name() != std::string("UpgradeRow_") + key) continue;
            const double cost = ParseShortMoney(text->text());
            if (cost < 0 || cost + reserve > money) continue;
            auto& rect = engine::RectTransform::Of(*buy);
            engine::PointerInput::Of(GetEngine()).Click(engine::ScreenCenterOf(rect));
            return true;
        }
    }
    return false;
}

void AutoplayBot::FollowTheFight() {
    engine::Camera* camera = engine::Camera::main();
    StageSpawner* world = StageSpawner::instance;
    if (!camera || !world || world->currentStages.empty()) return;
    auto& pointer = engine::PointerInput::Of(GetEngine());
    const float y = float(engine::Screen::height()) * 0.2f;  // the battle, above the interface
    if (dragStep_ == 0) {
        // Where the view goes by itself: the bot drags only when it is elsewhere.
        const auto front = BattleFrontX();
        if (!front) return;
        const float dx = *front - camera->Object().Position().x;
        if (std::abs(dx) < 1.0f) return;
        // Dragging left by a fraction of the screen moves the view right by ten times that.
        const float fraction = std::clamp(dx / 10.0f, -0.4f, 0.4f);
        dragFrom_ = float(engine::Screen::width()) * (0.5f + fraction / 2);
        dragTo_ = float(engine::Screen::width()) * (0.5f - fraction / 2);
        pointer.PointerDown({dragFrom_, y});
        dragStep_ = 1;
        return;
    }
    if (dragStep_ < 4) {
        pointer.PointerMove({dragFrom_ + (dragTo_ - dragFrom_) * float(dragStep_) / 3.0f, y});
        ++dragStep_;
        return;
    }
    pointer.PointerUp({dragTo_, y});
    dragStep_ = 0;
}

void AutoplayBot::Report() {
    using Vorn::Key_Save;
    using Vorn::Saves;
    if (!Saves::Int.Contains(Key_Save::stage)) return;
    engine::Log::Info("Autoplay: " + std::to_string(int(GetEngine().Time().time / 60)) +
                      " min, world " + std::to_string(Saves::Int[Key_Save::stage].Value() + 1) +
                      ", stage " +
                      std::to_string(Saves::Int[Key_Save::currentStageIndex].Value() + 1) +
                      ", money " + std::to_string(Saves::Int[Key_Save::money].Value()));
}

}  // namespace game
