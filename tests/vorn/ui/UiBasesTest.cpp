/*
 * Exercises the UI base components through small subclasses that count or record the calls they
 * get. A typical test builds an object, runs a frame when the component does its setup there, then
 * presses a button, flips a toggle or raises an event and checks what arrived. ButtonHandler,
 * ToggleHandler and TestObjest act on their first frame, while EventHandler, Info and EnableEvent
 * follow the enabling and disabling of their object. Objects are often kept inactive until their
 * pointers are set, because activation uses them at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"
#include "vorn/core/Environment.h"
#include "vorn/ui/ButtonHandler.h"
#include "vorn/ui/EnableEvent.h"
#include "vorn/ui/EventHandler.h"
#include "vorn/ui/Info.h"
#include "vorn/ui/TestObjest.h"
#include "vorn/ui/ToggleHandler.h"

namespace {

// Destroys the scene's objects while the test's events and records still exist, since
// disabling and destroying reach them.
class BasesTest : public testing_support::EngineFixture {
protected:
    // Done here and not in a destructor because the members of derived fixtures, such as the event
    // and records of InfoTest, are gone by the time a base destructor runs. Destroy only takes
    // effect at the end of a frame, hence the extra one.
    void TearDown() override {
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }
    engine::Event<> model;
    std::vector<bool> seen;
};

struct CountingButton : Vorn::ButtonHandler {
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

TEST_F(BasesTest, ButtonHandlerHandlesEveryClickFromItsFirstFrameOn) {
    auto& o = Make("Buy");
    auto& button = o.AddComponent<engine::Button>();
    auto& handler = o.AddComponent<CountingButton>();
    button.Press();
    EXPECT_EQ(handler.clicks, 0) << "not listening before its first frame";
    Frames(1);
    button.Press();
    button.Press();
    EXPECT_EQ(handler.clicks, 2);
    // One subscription in total, so a press is not handled twice.
    EXPECT_EQ(button.onClick.Count(), 1u);
}

TEST_F(BasesTest, ButtonHandlerFindsItsButtonWhenReadBeforeTheFirstFrame) {
    auto& o = Make("Buy");
    // The handler is added before the button exists, so the button can only be found when it is
    // asked for, not when the handler is constructed.
    auto& handler = o.AddComponent<CountingButton>();
    auto& button = o.AddComponent<engine::Button>();
    EXPECT_EQ(handler.button(), &button);
    Frames(1);
    EXPECT_EQ(handler.button(), &button);
    button.Press();
    // The early lookup must not keep the first frame from subscribing to the click.
    EXPECT_EQ(handler.clicks, 1);
}

TEST_F(BasesTest, ButtonHandlerWithoutAButtonFailsWithItsObjectsName) {
    auto& handler = Make("Lonely").AddComponent<CountingButton>();
    // Caught by hand because the message is checked as well as the type.
    try {
        handler.button();
        FAIL() << "expected an error";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("Lonely"), std::string::npos);
    }
}

TEST_F(BasesTest, ButtonOutlivingItsHandlerNoLongerCallsIt) {
    auto& o = Make("Buy");
    auto& button = o.AddComponent<engine::Button>();
    o.AddComponent<CountingButton>().Destroy();
    Frames(1);  // first frame, then the destruction at its end
    // The handler is gone by now, so a subscription left behind would call into a destroyed
    // object.
    button.Press();
    EXPECT_TRUE(button.onClick.Empty());
}

// Supplies the start value that the base applies to the toggle, and records each switch it
// reports.
struct SwitchRecorder : Vorn::ToggleHandler {
    explicit SwitchRecorder(bool start) : start_(start) {}
    std::vector<bool> switches;
    bool startValue() const override { return start_; }
    void OnSwitch(bool value) override { switches.push_back(value); }
    bool start_;
};

TEST_F(BasesTest, ToggleHandlerShowsItsStartValueAndHearsWhenItDiffers) {
    struct Case {
        bool toggleOn, start;
        std::vector<bool> expected;
    };
    // The start value wins over the toggle's own state. A toggle that is on with a start of false
    // is switched off and reports false; when both are true nothing changes, so nothing is
    // reported.
    for (const Case& c :
         {Case{true, false, {false}}, Case{false, true, {true}}, Case{true, true, {}}}) {
        auto& o = Make("Sound");
        auto& toggle = o.AddComponent<engine::Toggle>();
        // Set without notifying, so that a recorded switch can only come from the handler's start
        // value.
        toggle.SetIsOnWithoutNotify(c.toggleOn);
        auto& handler = o.AddComponent<SwitchRecorder>(c.start);
        EXPECT_EQ(handler.toggle(), nullptr) << "set on the first frame";
        Frames(1);
        EXPECT_EQ(handler.toggle(), &toggle);
        EXPECT_EQ(toggle.isOn(), c.start);
        EXPECT_EQ(handler.switches, c.expected);
        // A later flip is reported exactly once, whatever happened at the start.
        toggle.isOn(!toggle.isOn());
        EXPECT_EQ(handler.switches.size(), c.expected.size() + 1);
    }
}

// Adds and removes its listener under the same pair of object and method, which is how Remove
// finds it. The model pointer must be set before the component is enabled, since Subscribe
// dereferences it.
struct Subscriber : Vorn::EventHandler {
    engine::Event<>* model = nullptr;
    int heard = 0;
    void Subscribe() override { model->Add(this, &Subscriber::Heard); }
    void Unsubscribe() override { model->Remove(this, &Subscriber::Heard); }
    void Heard() { ++heard; }
};

TEST_F(BasesTest, EventHandlerListensExactlyWhileEnabled) {
    auto& o = Make("Listener");
    o.SetActive(false);
    auto& s = o.AddComponent<Subscriber>();
    s.model = &model;
    o.SetActive(true);
    model();
    s.Enabled(false);
    model();
    s.Enabled(true);
    model();
    // Heard on the first and third raise; the second came while it was disabled.
    EXPECT_EQ(s.heard, 2);
    EXPECT_EQ(model.Count(), 1u);
}

// A display of a counter, as the game's _Info components show a saved item.
struct CounterInfo : Vorn::Info {
    struct Calls {
        int subscribes = 0, unsubscribes = 0, updates = 0;
    };
    engine::Event<>* changed = nullptr;
    int* value = nullptr;
    Calls* calls = nullptr;  // outlives the display
    void Subscribe() override {
        ++calls->subscribes;
        changed->Add(this, &CounterInfo::UpdateValue);
    }
    void Unsubscribe() override {
        ++calls->unsubscribes;
        changed->Remove(this, &CounterInfo::UpdateValue);
    }
    // Serves both as the refresh when the display is enabled and as the listener of the changed
    // event, so the two write the label in the same way.
    void UpdateValue() override {
        ++calls->updates;
        text()->text(std::to_string(*value));
    }
    engine::Text* Label() { return text(); }
};

class InfoTest : public BasesTest {
protected:
    CounterInfo& MakeInfo(bool withLabel = true) {
        auto& o = Make("Money");
        o.SetActive(false);  // wired before it first shows, as a scene builder does
        if (withLabel) label = &o.AddComponent<engine::Text>();
        auto& info = o.AddComponent<CounterInfo>();
        info.changed = &changed;
        info.value = &value;
        info.calls = &calls;
        // Activation subscribes and refreshes immediately, so the three pointers above must
        // already be set.
        o.SetActive(true);
        return info;
    }
    engine::Event<> changed;
    int value = 7;
    engine::Text* label = nullptr;
    CounterInfo::Calls calls;
};

TEST_F(InfoTest, EnabledDisabledEnabledIsSubscribedOnceAndRefreshedTwice) {
    auto& info = MakeInfo();
    EXPECT_EQ(label->text(), "7");
    info.Enabled(false);
    value = 9;  // changed while hidden
    // Nobody is listening, so the label keeps its old text until enabling refreshes it.
    changed();
    EXPECT_EQ(label->text(), "7");
    info.Enabled(true);
    EXPECT_EQ(label->text(), "9");
    EXPECT_EQ(changed.Count(), 1u);
    EXPECT_EQ(calls.subscribes, 2);
    // One refresh per enabling; the raise while disabled added none. The raise below makes a
    // third.
    EXPECT_EQ(calls.updates, 2);
    value = 11;
    changed();
    EXPECT_EQ(label->text(), "11");
}

TEST_F(InfoTest, DisabledThenDestroyedUnsubscribesTwiceHarmlessly) {
    engine::LogCapture log;
    auto& info = MakeInfo();
    info.Object().SetActive(false);
    EXPECT_TRUE(changed.Empty());
    int other = 0;
    changed.Add(&other, "other", [&other] { ++other; });  // someone else's stays subscribed
    info.Object().Destroy();
    Frames(1);
    // Once for the deactivation and once for the destruction. The second finds nothing to remove
    // and must neither log an error nor touch the other listener.
    EXPECT_EQ(calls.unsubscribes, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    changed();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(changed.Count(), 1u);
}

TEST_F(InfoTest, LabelIsFoundOnFirstUseAndItsAbsenceIsAnError) {
    auto& info = MakeInfo();
    EXPECT_EQ(info.Label(), label);
    auto& bareObject = Make("Bare");
    // Kept inactive because its changed, value and calls pointers are null and Subscribe would use
    // them.
    bareObject.SetActive(false);
    auto& bare = bareObject.AddComponent<CounterInfo>();
    EXPECT_THROW(bare.Label(), engine::KeyNotFoundError);
}

TEST_F(BasesTest, EnableEventAnnouncesActivation) {
    auto& o = Make("Panel");
    o.SetActive(false);
    auto& e = o.AddComponent<Vorn::EnableEvent>();
    // Subscribed while the panel is inactive, so the first activation is recorded too. The address
    // of seen merely identifies the listener.
    e.onChangeActive.Add(&seen, "record", [this](bool active) { seen.push_back(active); });
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

class TestObjestTest : public BasesTest, public ::testing::WithParamInterface<bool> {
protected:
    // The environment keeps static state that would carry over into the next run. This destructor
    // runs after TearDown, when the objects are already destroyed.
    ~TestObjestTest() override { Vorn::Environment::ResetForTests(); }
};

TEST_P(TestObjestTest, ObjectIsShownOnlyInTestVersions) {
    auto& env = Make("Env").AddComponent<Vorn::Environment>();
    env._testVersion = GetParam();
    // Must come before the first frame, in which the component decides whether its object stays
    // active.
    env.Initialize();
    auto& o = Make("Cheats");
    o.AddComponent<Vorn::TestObjest>();
    EXPECT_TRUE(o.ActiveSelf()) << "decided on the first frame";
    Frames(1);
    EXPECT_EQ(o.ActiveSelf(), GetParam());
    // The decision holds: further frames do not change it.
    Frames(3);
    EXPECT_EQ(o.ActiveSelf(), GetParam());
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Builds, TestObjestTest, ::testing::Bool());

}  // namespace
