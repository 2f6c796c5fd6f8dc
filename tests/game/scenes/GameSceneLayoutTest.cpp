// The shipped game scene at every screen shape from 2:1 wide to 9:21 tall: no button or panel
// of the interface lies over the field where the fight is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameSceneFixture.h"
#include "game/ui/FitText.h"
#include "game/world/ScreenLayout.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Saves.h"

namespace {

class GameSceneLayoutTest : public testing_support::GameSceneFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(720, 1280);
        GameSceneFixture::TearDown();
    }
    // The field in screen pixels (y down).
    engine::Rect Field() {
        const auto& f = engine.Find("Game")->GetComponent<game::ScreenLayout>()->Current();
        const float H = float(engine::Screen::height());
        return {f.field.x * f.scale, H - (f.field.y + f.field.height) * f.scale,
                f.field.width * f.scale, f.field.height * f.scale};
    }
    // The drawn graphics of the game's own canvas (not the windows', which open over it, nor
    // the blows' and coins' overlay) that reach more than a pixel into the field.
    std::vector<std::string> OverField() {
        const engine::Rect field = Field();
        std::vector<std::string> over;
        auto* canvasObject = engine.Find("Canvas");
        auto* canvas = canvasObject->GetComponent<engine::Canvas>();
        for (auto* g : canvasObject->GetComponentsInChildren<engine::Graphic>()) {
            if (g->Object().GetComponentInParent<engine::Canvas>() != canvas) continue;
            bool feedback = false;
            for (auto* o = &g->Object(); o; o = o->Parent())
                feedback = feedback || o->Name() == "BattleFeedback";
            if (feedback || !g->IsActiveAndEnabled() || g->color().a <= 0) continue;
            const engine::Rect r = engine::RectTransform::Of(g->Object()).ScreenRect();
            const float w = std::min(r.max().x, field.max().x) - std::max(r.x, field.x);
            const float h = std::min(r.max().y, field.max().y) - std::max(r.y, field.y);
            if (w > 1 && h > 1) over.push_back(g->Object().Name());
        }
        return over;
    }
};

TEST_F(GameSceneLayoutTest, NothingOfTheInterfaceCoversTheFieldAtAnyShape) {
    Play(true);  // a test version: its developer button too
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1280, 640},
                                                        {1200, 600},
                                                        {1024, 600},
                                                        {1000, 1000},
                                                        {720, 1280},
                                                        {540, 960},
                                                        {540, 1260}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        Frames(2);
        EXPECT_GT(Field().width, 100);
        EXPECT_EQ(OverField(), std::vector<std::string>{});
    }
}

// The upgrade rows' description and effect lines, on screen, at least 18 pixels high in the
// usual wide windows and upright, and each inside its row.
TEST_F(GameSceneLayoutTest, UpgradeLinesAreReadableWideAndUpright) {
    Play(false);
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1280, 640}, {1200, 600}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        Frames(2);
        Press("UpgradesButton");
        int lines = 0;
        for (auto* text : engine.Find("Rows")->GetComponentsInChildren<engine::Text>()) {
            const std::string& name = text->Object().Name();
            if (name != "Description" && name != "Effect") continue;
            ++lines;
            auto& rect = engine::RectTransform::Of(text->Object());
            const float pixelsPerUnit = rect.ScreenRect().width / rect.rect().width;
            EXPECT_GE(float(text->fontSize()) * pixelsPerUnit, 18) << name << " " << text->text();
            const auto row = engine::RectTransform::Of(*text->Object().Parent()).ScreenRect();
            EXPECT_LE(rect.ScreenRect().max().x, row.max().x) << name;
        }
        EXPECT_EQ(lines, 10) << "two lines a row";
        engine.Find("CloseUpgrades")->GetComponent<engine::Button>()->Press();
        Frames(60);
    }
}

// The labels of the base and the bar over it (in a wide window the base's column), on screen at
// least 18 pixels high at 2:1 and upright in every language, each line inside its rect and no
// two rects overlapping.
TEST_F(GameSceneLayoutTest, BaseAndBarLabelsAreReadableAndApartInEveryLanguage) {
    Play(false);
    engine::GlyphAtlas* atlas = engine::GlyphAtlas::Shared();
    if (!atlas) GTEST_SKIP() << "no font";
    for (auto [language, code] : std::vector<std::pair<Vorn::Language, std::string>>{
             {Vorn::Language::EN, "EN"}, {Vorn::Language::RU, "RU"}, {Vorn::Language::TR, "TR"}}) {
        Vorn::Localization::SetLanguage(language);
        for (auto [w, h] :
             std::vector<std::pair<int, int>>{{1280, 640}, {1200, 600}, {720, 1280}, {540, 960}}) {
            SCOPED_TRACE(code + " " + std::to_string(w) + "x" + std::to_string(h));
            engine::Screen::SetSize(w, h);
            Frames(2);
            std::vector<std::pair<std::string, engine::Rect>> labels;
            for (const char* part : {"Lower", "TopBar", "StageBar"})
                for (auto* text : engine.Find(part)->GetComponentsInChildren<engine::Text>()) {
                    if (!text->IsActiveAndEnabled() || text->text().empty()) continue;
                    // A label's dark copy lies under it by design.
                    if (text->Object().Name().ends_with("Shadow")) continue;
                    const std::string name = text->Object().Name() + " '" + text->text() + "'";
                    auto& rect = engine::RectTransform::Of(text->Object());
                    const engine::Rect onScreen = rect.ScreenRect();
                    const float pixelsPerUnit = onScreen.width / rect.rect().width;
                    EXPECT_GE(float(text->fontSize()) * pixelsPerUnit, 18) << name;
                    float line = 0;
                    for (const auto& l : engine::BreakLines(
                             *atlas, engine::StyleText(text->text(), {1, 1, 1, 1}, false),
                             text->fontSize(), 1e9f, false))
                        line = std::max(line, l.width);
                    EXPECT_LE(line, rect.rect().width + 0.5f) << name;
                    for (const auto& [other, at] : labels) {
                        const float ow =
                            std::min(at.max().x, onScreen.max().x) - std::max(at.x, onScreen.x);
                        const float oh =
                            std::min(at.max().y, onScreen.max().y) - std::max(at.y, onScreen.y);
                        EXPECT_FALSE(ow > 0.5f && oh > 0.5f) << name << " over " << other;
                    }
                    labels.emplace_back(name, onScreen);
                }
            EXPECT_GE(labels.size(), 12u) << "hint, three names, amounts and prices, money, stage";
        }
    }
    Vorn::Localization::SetLanguage(Vorn::Language::EN);
}

// The stage bar's caption in every language, at its full size and clear of the bar's ends,
// from the first world of the first cycle to a boss of the tenth cycle and an ended world.
TEST_F(GameSceneLayoutTest, TheStageBarsCaptionFitsWithRoomInEveryLanguage) {
    Play(false);
    engine::GlyphAtlas* atlas = engine::GlyphAtlas::Shared();
    if (!atlas) GTEST_SKIP() << "no font";
    struct Place {
        int cycle, world, stage, ended;
    };
    auto* label = engine.Find("StageBar")->Find("Caption")->GetComponent<engine::Text>();
    const float bar = engine::RectTransform::Of(*engine.Find("StageBar")).rect().width;
    for (auto language : {Vorn::Language::EN, Vorn::Language::RU, Vorn::Language::TR}) {
        Vorn::Localization::SetLanguage(language);
        for (const Place p : {Place{0, 0, 6, 0}, Place{0, 2, 9, 0}, Place{1, 2, 8, 0},
                              Place{9, 2, 9, 0}, Place{9, 1, 9, 1}, Place{9, 2, 9, 1}}) {
            Vorn::Saves::Int["cycle"].Value(p.cycle);
            Vorn::Saves::Int["stage"].Value(p.world);
            Vorn::Saves::Int["currentStageIndex"].Value(p.stage);
            Vorn::Saves::Int["worldCleared"].Value(p.ended);
            Frames(2);
            SCOPED_TRACE(label->text());
            float line = 0;
            for (const auto& l :
                 engine::BreakLines(*atlas, engine::StyleText(label->text(), {1, 1, 1, 1}, false),
                                    label->fontSize(), 1e9f, false))
                line = std::max(line, l.width);
            EXPECT_EQ(label->fontSize(), 42) << "not shrunk to fit";
            EXPECT_LE(line, bar - 2 * 18) << "room at both ends of the bar";
        }
    }
    Vorn::Localization::SetLanguage(Vorn::Language::EN);
}

// "×2 за рекламу" was shrunk below its size; the offline window's buttons keep theirs.
TEST_F(GameSceneLayoutTest, TheOfflineWindowsButtonsKeepTheirSizeInEveryLanguage) {
    Play(false);
    engine.Find("OfflineEarningsWindow")->SetActive(true);
    for (auto language : {Vorn::Language::EN, Vorn::Language::RU, Vorn::Language::TR}) {
        Vorn::Localization::SetLanguage(language);
        Frames(2);
        for (const char* button : {"OfflineCollect", "OfflineDouble"}) {
            auto* label = engine.Find(button)->Find("Label")->GetComponent<engine::Text>();
            auto* fit = label->Object().GetComponent<game::FitText>();
            EXPECT_EQ(label->fontSize(), fit->maxFontSize) << label->text();
        }
    }
    Vorn::Localization::SetLanguage(Vorn::Language::EN);
}

}  // namespace

namespace {

// Walkers gather at the portal over the barracks' names and the portal's hint: the labels are
// drawn after every walker, each over its dark copy.
TEST_F(GameSceneLayoutTest, TheBasesLabelsAreDrawnOverTheWalkers) {
    prefs.SetString("data", "money: 500 | orc_warrior: 6 | orc_archer: 6 | orc_brute: 3 | \n\n\n");
    Play(false);
    Frames(8 * 60);  // the trickle sends them one by one
    auto* canvas = engine.Find("Canvas");
    const auto drawn = canvas->GetComponentsInChildren<engine::Graphic>();
    auto order = [&](const engine::SceneObject* o) {
        for (size_t i = 0; i < drawn.size(); ++i)
            if (&drawn[i]->Object() == o) return int(i);
        return -1;
    };
    int lastWalker = -1, walkers = 0;
    for (auto* child : engine.Find("Walkers")->Children())
        for (auto* g : child->GetComponentsInChildren<engine::Graphic>()) {
            lastWalker = std::max(lastWalker, order(&g->Object()));
            ++walkers;
        }
    ASSERT_GE(walkers, 10);
    for (const char* label :
         {"Name_orc_warrior", "Name_orc_archer", "Name_orc_brute", "PortalHint"}) {
        SCOPED_TRACE(label);
        const int at = order(engine.Find(label));
        ASSERT_GE(at, 0);
        EXPECT_GT(at, lastWalker);
        const int shadow = order(engine.Find(std::string(label) + "Shadow"));
        EXPECT_GT(shadow, lastWalker);
        EXPECT_LT(shadow, at) << "the copy lies under the label";
        EXPECT_EQ(engine.Find(std::string(label) + "Shadow")->GetComponent<engine::Text>()->text(),
                  engine.Find(label)->GetComponent<engine::Text>()->text());
    }
}

}  // namespace
