/*
 * Checks when a toggle tells its listeners of a change, and that its check mark follows its state.
 * SetUp hangs a check image on the toggle and records each raised value in changes, so the tests
 * can compare the exact sequence of events after setting the state from code or by clicks.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiFixture.h"

using engine::Image;
using engine::RectTransform;
using engine::Toggle;
using testing_support::UiFixture;

namespace {

class ToggleTest : public UiFixture {
protected:
    void SetUp() override {
        auto& canvas = MakeCanvas("Canvas");
        auto& box = MakeImage("Toggle", canvas.Object());
        toggle = &box.Object().AddComponent<Toggle>();
        check = &MakeImage("Check", box.Object(), {}, {50, 50});
        // The check mark lies over the centre of the box, where the tests click, so it must not
        // take the hit from the toggle.
        check->raycastTarget(false);
        toggle->graphic(check);
        toggle->onValueChanged.Add(this, "record", [this](bool on) { changes.push_back(on); });
    }
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, SettingRaisesOnlyOnAChange) {
    ASSERT_TRUE(toggle->isOn());
    toggle->isOn(true);
    EXPECT_TRUE(changes.empty());
    toggle->isOn(false);
    // Repeats the present state, so it must add no second false to the record.
    toggle->isOn(false);
    toggle->isOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SetWithoutNotifyChangesTheStateSilently) {
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->Enabled()) << "the check mark follows the state";
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, ClickFlipsItAndNotInteractableClicksDoNothing) {
    auto at = engine::ScreenCenterOf(*toggle->Object().GetComponent<RectTransform>());
    ClickAt(at);
    ClickAt(at);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    toggle->interactable(false);
    ClickAt(at);
    // Two clicks brought it back to on, and the third was ignored.
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
