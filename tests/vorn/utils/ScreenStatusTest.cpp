/*
 * Checks that ScreenStatus reports a change of resolution once, and that FPS counts frames over
 * windows of a second.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "support/EngineFixture.h"
#include "vorn/utils/FPS.h"
#include "vorn/utils/ScreenStatus.h"

using testing_support::EngineFixture;

class ScreenStatusTest : public EngineFixture {
protected:
    ~ScreenStatusTest() override {
        engine::Screen::SetSize(720, 1280);
        // The event is static and its listeners refer to locals of a finished test, so they must
        // not survive it.
        Vorn::ScreenStatus::onResolutionChanged.Clear();
    }
};

TEST_F(ScreenStatusTest, RotationRaisesOneChange) {
    engine::Screen::SetSize(720, 1280);
    Make("status").AddComponent<Vorn::ScreenStatus>();
    int changes = 0, owner = 0;
    Vorn::ScreenStatus::onResolutionChanged.Add(&owner, "count", [&] { ++changes; });
    // The first frames only take note of the size; they raise nothing.
    Frames(2);
    EXPECT_EQ(changes, 0);
    engine::Screen::SetSize(1280, 720);
    Frames(3);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(Vorn::ScreenStatus::horizontalRatio(), 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(Vorn::ScreenStatus::verticalRatio(), 720.0f / 1280.0f);
}

TEST_F(ScreenStatusTest, FpsShowsFramesOfTheLastWindowOnceASecond) {
    auto& o = Make("fps");
    auto& text = o.AddComponent<engine::Text>();
    auto& fps = o.AddComponent<Vorn::FPS>();
    fps._text = &text;
    Frames(4, 0.25);  // exactly zero left does not close the window
    EXPECT_EQ(text.text(), "");
    // Four frames leave 0 and the fifth leaves -0.25, which closes the window.
    Frames(1, 0.25);
    EXPECT_EQ(text.text(), "5") << "the frame that closes the window counts";
    Frames(4, 0.25);
    // Cleared so that the next 5 must be newly written. It again takes five frames, so the
    // overshoot is not carried over.
    text.text("");
    Frames(1, 0.25);
    EXPECT_EQ(text.text(), "5");
}
