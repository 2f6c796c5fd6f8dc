/*
 * Builds small interfaces on canvases, feeds them pointer presses, moves and releases, and checks
 * which button was clicked and whether the pointer counts as over the interface. One part clicks
 * the middle of a button under many arrangements of covers, canvases and switched-off parts. The
 * other follows a button through time, with presses that end elsewhere, wait in a queue, lose
 * their button or meet a throwing handler. Buttons count clicks in an int of the test, held by
 * reference, so that int must live as long as the handler can run.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::ScreenCenterOf;
using engine::Selectable;
using engine::Vec2;
using testing_support::UiBuilder;
using testing_support::UiFixture;

namespace {

// The lookup's result is dereferenced unchecked, so the component's object must have a
// RectTransform.
RectTransform& RectOf(const engine::Component& c) {
    return *c.Object().GetComponent<RectTransform>();
}

// A canvas with a full-screen background and a button in the middle; each case adds objects
// before the button (drawn below it) or after it (drawn above).
struct World {
    Canvas* canvas = nullptr;
    // Still null while a case's before step runs; that step may use canvas, and the after step may
    // use both.
    Button* button = nullptr;
    int belowClicks = 0;  // for a second button under the first
};

struct HitCase {
    const char* name;
    std::function<void(UiBuilder&, World&)> before;
    std::function<void(UiBuilder&, World&)> after;
    int clicks;       // on the middle button
    int belowClicks;  // on a button below it, where a case makes one
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a case
// would show up as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class HitTest : public UiFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, PressGoesToTheTopMostTargetOnly) {
    const HitCase& c = GetParam();
    World w;
    int clicks = 0;
    w.canvas = &MakeCanvas("Canvas");
    // Fills the 1080 x 1920 canvas and is made first, so it lies under the rest of this canvas,
    // and a press that no button takes still lands on the interface.
    MakeImage("Background", w.canvas->Object(), {}, {1080, 1920});
    if (c.before) c.before(ui, w);
    w.button = &MakeButton("Button", w.canvas->Object(), clicks);
    if (c.after) c.after(ui, w);
    Frames(1);

    ClickAt(ScreenCenterOf(RectOf(*w.button)));
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(w.belowClicks, c.belowClicks);
    EXPECT_TRUE(EventSystem::Of(engine).IsPointerOverUI()) << "the background is interface too";
}

using Build = std::function<void(UiBuilder&, World&)>;
// An empty std::function. HitTest checks for that before it calls a step, as calling an empty one
// throws.
const Build kNothing;

// The two numbers that end a case are the clicks expected on the middle button and on the one
// below it. Two zeros mean that the press ended on something else.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"Plain", kNothing, kNothing, 1, 0},
        HitCase{"CoveredByALaterImage", kNothing,
                [](UiBuilder& ui, World& w) {
                    // Shifted by 50 yet still over the button's centre, the point that is clicked;
                    // a cover need not hide the whole button.
                    ui.MakeImage("Cover", w.canvas->Object(), {50, 0});
                },
                0, 0},
        HitCase{"EarlierImageIsBelow",
                [](UiBuilder& ui, World& w) { ui.MakeImage("Under", w.canvas->Object()); },
                kNothing, 1, 0},
        HitCase{"CoverThatIsNoRaycastTarget", kNothing,
                [](UiBuilder& ui, World& w) {
                    // Still drawn on top, but it opts out of being hit.
                    ui.MakeImage("Cover", w.canvas->Object()).raycastTarget(false);
                },
                1, 0},
        HitCase{"CoverSwitchedOff", kNothing,
                [](UiBuilder& ui, World& w) {
                    ui.MakeImage("Cover", w.canvas->Object()).Enabled(false);
                },
                1, 0},
        HitCase{"CoverOnAnInactiveObject", kNothing,
                [](UiBuilder& ui, World& w) {
                    ui.MakeImage("Cover", w.canvas->Object()).Object().SetActive(false);
                },
                1, 0},
        HitCase{
            "CoveredByALabel", kNothing,
            [](UiBuilder& ui, World& w) {
                // The label lies on top, yet a Text does not take the press away from the button.
                ui.MakeRect("Label", w.canvas->Object()).Object().AddComponent<engine::Text>("Buy");
            },
            1, 0},
        HitCase{"IconChildOfTheButton", kNothing,
                [](UiBuilder& ui, World& w) {
                    // The icon lies under the pointer but has no button of its own, so the press
                    // passes up to the parent that has one.
                    ui.MakeImage("Icon", w.button->Object(), {}, {50, 50});
                },
                1, 0},
        HitCase{"NotInteractableOverAnother",
                [](UiBuilder& ui, World& w) {
                    // Its count stays 0: a button that refuses input still keeps the press from
                    // what it covers.
                    ui.MakeButton("Below", w.canvas->Object(), w.belowClicks);
                },
                [](UiBuilder&, World& w) { w.button->interactable(false); }, 0, 0},
        HitCase{"ButtonComponentSwitchedOffPassesToTheNextUp", kNothing,
                [](UiBuilder& ui, World& w) {
                    // A pressable panel holding the button: a switched-off button is no control.
                    int unused = 0;
                    auto& inner = ui.MakeButton("Inner", w.button->Object(), unused, {}, {50, 50});
                    // Drops the handler that refers to the local unused; that int is gone once
                    // this step returns, which is before the click.
                    inner.onClick.Clear();
                    inner.Enabled(false);
                },
                1, 0},
        HitCase{"InactiveButtonLetsTheOneBelowBePressed",
                [](UiBuilder& ui, World& w) {
                    // Unlike a button that is not interactable, one on an inactive object takes no
                    // part in the hit test, so the press falls through to this one.
                    ui.MakeButton("Below", w.canvas->Object(), w.belowClicks);
                },
                [](UiBuilder&, World& w) { w.button->Object().SetActive(false); }, 0, 1},
        HitCase{
            "HigherCanvasMadeEarlierCovers",
            [](UiBuilder& ui, World&) { ui.MakeImage("Cover", ui.MakeCanvas("Top", 1).Object()); },
            kNothing, 0, 0},
        HitCase{"LowerCanvasMadeLaterDoesNot", kNothing,
                [](UiBuilder& ui, World&) {
                    // Order -1 keeps this canvas below, while being made later wins between
                    // canvases of equal order, as the next case shows.
                    ui.MakeImage("Cover", ui.MakeCanvas("Under", -1).Object());
                },
                1, 0},
        HitCase{
            "LaterCanvasOfTheSameOrderCovers", kNothing,
            [](UiBuilder& ui, World&) { ui.MakeImage("Cover", ui.MakeCanvas("Next").Object()); }, 0,
            0},
        HitCase{"HigherCanvasSwitchedOff", kNothing,
                [](UiBuilder& ui, World&) {
                    Canvas& top = ui.MakeCanvas("Top", 1);
                    ui.MakeImage("Cover", top.Object());
                    // Takes the cover out of the hit test with its canvas, though the image itself
                    // stays enabled.
                    top.Enabled(false);
                },
                1, 0},
        HitCase{"PanelCanvasBelowInTheTreeDrawsAbove",
                [](UiBuilder& ui, World& w) {
                    // An earlier sibling, yet its own canvas puts it above the root's content.
                    auto& panel = ui.MakeRect("Panel", w.canvas->Object());
                    panel.Object().AddComponent<Canvas>();
                    ui.MakeImage("Cover", panel.Object());
                },
                kNothing, 0, 0},
        HitCase{
            "ButtonInsideASwitchedOffPanelCanvas", kNothing,
            [](UiBuilder&, World& w) { w.button->Object().AddComponent<Canvas>().Enabled(false); },
            0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas("Canvas");
        button = &MakeButton("Button", canvas->Object(), clicks);
        // Worked out once, so it stays at the button's first place when a test moves the button.
        center = ScreenCenterOf(RectOf(*button));
        Frames(1);
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    Vec2 center;
    const Vec2 off{10, 10};  // a corner with nothing on it
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    Press(center);
    EXPECT_EQ(button->state(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    // The move gets a frame of its own, so the pointer is seen to leave the button while it is
    // still held down.
    Pointer().PointerMove(off);
    Frames(1);
    Release(off);
    EXPECT_EQ(clicks, 0) << "released off the button";
    EXPECT_EQ(button->state(), Selectable::SelectionState::Normal);

    Press(off);
    Release(center);
    EXPECT_EQ(clicks, 0) << "pressed off the button";

    Press(center);
    Frames(5);
    // 50 pixels away on both axes is still inside the button; the two points need not match, just
    // the button under them.
    Release(center + Vec2{50, 50});
    EXPECT_EQ(clicks, 1) << "released elsewhere on the same button";
}

TEST_F(EventSystemTest, ClickFedBeforeAFrameIsHandledInThatFrame) {
    // Both clicks are queued before the engine steps. One frame handles a press together with its
    // release, so a quick tap is not lost, but two clicks take two frames.
    Pointer().Click(center);
    Pointer().Click(center);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    Frames(1);
    EXPECT_EQ(clicks, 2) << "the second queued click gets the next frame";
}

TEST_F(EventSystemTest, ButtonThatStopsBeingInteractableDuringThePressDoesNotClick) {
    Press(center);
    // The state changes at once: no frame runs between this call and the check.
    button->interactable(false);
    EXPECT_EQ(button->state(), Selectable::SelectionState::Disabled);
    Release(center);
    EXPECT_EQ(clicks, 0);

    button->interactable(true);
    Press(center);
    // Made after the button and therefore above it, so the release lands on the popup and no
    // longer on the button that was pressed.
    MakeImage("Popup", canvas->Object());  // appears over the button mid-press
    Release(center);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ButtonDestroyedDuringThePressIsForgotten) {
    Press(center);
    button->Object().Destroy();
    // The object is destroyed while it is held as the pressed one; a null pressed() afterwards
    // shows that no pointer to the old button is kept.
    Frames(1);
    Release(center);
    EXPECT_EQ(EventSystem::Of(engine).pressed(), nullptr);
}

TEST_F(EventSystemTest, PointerIsOverTheInterfaceFromThePressThroughItsRelease) {
    auto& events = EventSystem::Of(engine);
    Press(center);
    EXPECT_TRUE(events.IsPointerOverUI());
    Pointer().PointerMove(off);  // leaving the button does not give the press to the world
    Frames(1);
    EXPECT_TRUE(events.IsPointerOverUI());
    Release(off);
    EXPECT_TRUE(events.IsPointerOverUI()) << "the release frame still belongs to the press";
    Frames(1);
    EXPECT_FALSE(events.IsPointerOverUI());

    // The mirror case: a press begun on the world stays with the world even when it ends on the
    // button.
    Press(off);
    EXPECT_FALSE(events.IsPointerOverUI()) << "a press on the world";
    Release(center);
    EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(EventSystemTest, ClickHandlerThatThrowsIsLoggedAndLaterClicksStillWork) {
    engine::LogCapture log;
    // The owner and the name together identify the handler for the Remove below.
    button->onClick.Add(this, "throw", [] { throw std::runtime_error("broken handler"); });
    ClickAt(center);
    EXPECT_TRUE(log.Contains("broken handler"));
    button->onClick.Remove(this, "throw");
    ClickAt(center);
    // Both clicks count, so the counting handler also ran in the click whose other handler threw.
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, HitsFollowTheRectAfterItMovesAndScales) {
    auto& rect = RectOf(*button);
    // A scale of 0 leaves the rect no area to hit.
    rect.localScale({0, 0});  // a closed panel
    ClickAt(center);
    EXPECT_EQ(clicks, 0);
    rect.localScale({1, 1});
    // The old centre now misses, since the hit test goes by where the rect is at the click.
    rect.anchoredPosition({300, 0});
    ClickAt(center);
    EXPECT_EQ(clicks, 0);
    ClickAt(ScreenCenterOf(rect));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
