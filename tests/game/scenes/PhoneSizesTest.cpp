// The shipped game scene on phones, measured in CSS pixels (a phone's screen pixels over its
// pixel ratio): every control a thumb must hit is at least 44 px across both ways, and every
// text a player must read is at least 12 px high, upright and on its side, in every language,
// on the base and in each window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSceneFixture.h"
#include "vorn/localization/Localization.h"

namespace {

constexpr float kTarget = 44;  // CSS px
constexpr float kText = 12;    // CSS px

struct Phone {
    const char* name;
    int width, height;  // CSS px
    float ratio;
};

// The phones the game is laid out for: common ones both ways, a tall one, and the smallest
// usual width (a 360 px wide phone, also on its side at 800 x 360).
const Phone kPhones[] = {
    {"390x844", 390, 844, 3}, {"844x390", 844, 390, 3}, {"360x900", 360, 900, 3},
    {"360x640", 360, 640, 2}, {"800x360", 800, 360, 2},
};

class PhoneSizesTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(720, 1280);
        GameSceneFixture::TearDown();
    }

    static bool Drawn(const engine::SceneObject& o) {
        if (!o.ActiveInHierarchy()) return false;
        const auto* canvas = o.GetComponentInParent<engine::Canvas>();
        return canvas && canvas->IsDrawn();
    }
    static bool Effects(const engine::SceneObject& o) {
        for (const auto* up = &o; up; up = up->Parent())
            if (up->Name() == "BattleFeedback") return true;  // passing numbers and coins
        return false;
    }

    // What is too small on the screen as it is now, one line each.
    std::vector<std::string> TooSmall(const Phone& phone) {
        std::vector<std::string> small;
        auto* root = engine.Find("Canvas");
        for (auto* text : root->GetComponentsInChildren<engine::Text>()) {
            auto& o = text->Object();
            if (!text->IsActiveAndEnabled() || !Drawn(o) || Effects(o) || text->text().empty() ||
                text->color().a <= 0)
                continue;
            auto& rect = engine::RectTransform::Of(o);
            if (rect.rect().height <= 0) continue;
            const float pixelsPerUnit = rect.ScreenRect().height / rect.rect().height;
            const float px = float(text->fontSize()) * pixelsPerUnit / phone.ratio;
            if (px < kText - 0.05f) {
                std::ostringstream line;
                line << "text " << o.Name() << " '" << text->text() << "' " << px << " px";
                small.push_back(line.str());
            }
        }
        for (auto* control : root->GetComponentsInChildren<engine::Selectable>()) {
            auto& o = control->Object();
            if (!control->IsActiveAndEnabled() || !control->IsInteractable() || !Drawn(o)) continue;
            // What a press hits: the control's rect and every hit target on it.
            engine::Rect r = engine::RectTransform::Of(o).ScreenRect();
            for (auto* g : o.GetComponentsInChildren<engine::Graphic>()) {
                if (!g->raycastTarget() || !g->IsActiveAndEnabled()) continue;
                const engine::Rect gr = engine::RectTransform::Of(g->Object()).ScreenRect();
                const float x0 = std::min(r.x, gr.x), y0 = std::min(r.y, gr.y);
                r = {x0, y0, std::max(r.max().x, gr.max().x) - x0,
                     std::max(r.max().y, gr.max().y) - y0};
            }
            const float w = r.width / phone.ratio, h = r.height / phone.ratio;
            if (w < kTarget - 0.05f || h < kTarget - 0.05f) {
                std::ostringstream line;
                line << "target " << o.Name() << " " << w << "x" << h << " px";
                small.push_back(line.str());
            }
        }
        return small;
    }

    void AtEveryPhoneAndLanguage(const char* state, const std::function<void()>& open,
                                 const std::function<void()>& close) {
        for (auto [language, code] :
             std::vector<std::pair<Vorn::Language, const char*>>{{Vorn::Language::EN, "EN"},
                                                                 {Vorn::Language::RU, "RU"},
                                                                 {Vorn::Language::TR, "TR"}}) {
            Vorn::Localization::SetLanguage(language);
            for (const Phone& phone : kPhones) {
                engine::Screen::SetSize(int(float(phone.width) * phone.ratio),
                                        int(float(phone.height) * phone.ratio));
                Frames(2);
                open();
                Frames(2);
                EXPECT_EQ(TooSmall(phone), std::vector<std::string>{})
                    << state << " " << code << " " << phone.name;
                close();
            }
        }
    }
};

TEST_F(PhoneSizesTest, TheBase) {
    Play(false);
    AtEveryPhoneAndLanguage(
        "base", [] {}, [] {});
}

TEST_F(PhoneSizesTest, TheUpgradesWindow) {
    Play(false);
    AtEveryPhoneAndLanguage(
        "upgrades", [&] { Press("UpgradesButton"); },
        [&] {
            Press("CloseUpgrades");
            Frames(60);
        });
}

TEST_F(PhoneSizesTest, TheSettingsAndTheLeaderboard) {
    Play(false);
    AtEveryPhoneAndLanguage(
        "settings", [&] { Press("SettingsButton"); },
        [&] { engine.Find("SettingsPanel")->SetActive(false); });
    AtEveryPhoneAndLanguage(
        "leaderboard", [&] { Press("LeaderboardButton"); },
        [&] { engine.Find("LeaderboardWindow")->SetActive(false); });
}

TEST_F(PhoneSizesTest, TheWorldsEndAndTheTimeAway) {
    Play(false);
    for (const char* window : {"BossDefeatedWindow", "OfflineEarningsWindow"})
        AtEveryPhoneAndLanguage(
            window, [&] { engine.Find(window)->SetActive(true); },
            [&] { engine.Find(window)->SetActive(false); });
}

}  // namespace
