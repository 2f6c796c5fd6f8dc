/*
 * Checks how pointer events, which may arrive at any moment, become flags that hold for whole
 * frames. PointerDown, PointerUp and PointerMove only queue an event; the input phase of the next
 * frame takes events from the queue and sets down, up, held and the positions. When one frame
 * cannot show all queued events without hiding a press, the rest wait for later frames. The tests
 * feed events, run frames and compare the flags as short strings.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using engine::Input;
using engine::PointerInput;
using engine::Vec2;
using testing_support::EngineFixture;

namespace {

class InputTest : public EngineFixture {
protected:
    PointerInput& pointer = PointerInput::Of(engine);

    // One letter per flag that holds after a frame: d(own), u(p), h(eld); "-" for none.
    std::string Flags() const {
        std::string s;
        if (pointer.down()) s += 'd';
        if (pointer.up()) s += 'u';
        if (pointer.held()) s += 'h';
        return s.empty() ? "-" : s;
    }
};

TEST_F(InputTest, PressIsDownForExactlyOneFrameAndHeldUntilReleased) {
    pointer.PointerDown({10, 20});
    EXPECT_FALSE(pointer.down()) << "events wait for the next input phase";
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        frames.push_back(Flags());
    }
    pointer.PointerUp({12, 22});
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        frames.push_back(Flags());
    }
    // The press frame is both down and held, the release frame is up but no longer held, and the
    // frame after it shows nothing.
    EXPECT_EQ(frames, (std::vector<std::string>{"dh", "h", "h", "u", "-"}));
    EXPECT_EQ(pointer.downPosition(), Vec2(10, 20));
    EXPECT_EQ(pointer.upPosition(), Vec2(12, 22));
    EXPECT_EQ(pointer.position(), Vec2(12, 22));
}

// One sequence of events and the flags expected after each frame, written as Flags returns them.
struct QueueCase {
    const char* name;
    std::string events;  // D down, U up, M move; all fed before the first frame
    std::vector<std::string> frames;
};
// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class InputQueueTest : public InputTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(InputQueueTest, QueuedEventsAreSplitIntoFramesWithoutLosingAPress) {
    const QueueCase& c = GetParam();
    float x = 0;
    for (char e : c.events) {
        // Event number n sits at x = n, so the final x equals the number of events only if the
        // last one was applied, even where its press or release is ignored.
        Vec2 at{x += 1, 0};
        if (e == 'D') pointer.PointerDown(at);
        if (e == 'U') pointer.PointerUp(at);
        if (e == 'M') pointer.PointerMove(at);
    }
    std::vector<std::string> frames;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        Frames(1);
        frames.push_back(Flags());
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(pointer.Pending(), 0u);
    EXPECT_EQ(pointer.position().x, float(c.events.size())) << "the last event's position";
}

// In "DUMD" the first three events fit in one frame as "du"; the second press would be lost in the
// same flag, so it waits and gives "dh", then "h". A trailing "-" or "h" shows that down and up
// last one frame.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputQueueTest,
    ::testing::Values(QueueCase{"ClickInOneFrame", "DMU", {"du", "-"}},
                      QueueCase{"TwoClicksTakeTwoFrames", "DUDU", {"du", "du", "-"}},
                      QueueCase{"ThreeClicks", "DUDUDU", {"du", "du", "du", "-"}},
                      QueueCase{"PressAfterReleaseWaits", "DUMD", {"du", "dh", "h"}},
                      QueueCase{"SecondPressWhileHeldIsIgnored", "DD", {"dh", "h"}},
                      QueueCase{"ReleaseWithoutPressIsIgnored", "U", {"-"}},
                      QueueCase{"MovesOnly", "MMM", {"-"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ReleaseThenPressQueuedWhileHeldTakeOneFrameEach) {
    pointer.PointerDown({1, 1});
    Frames(1);
    pointer.PointerUp({2, 2});
    pointer.PointerDown({3, 3});
    Frames(1);
    // A release does not share its frame with the press after it, though a press and its own
    // release may. Together they would set down and up just as a click does.
    EXPECT_EQ(Flags(), "u");
    Frames(1);
    EXPECT_EQ(Flags(), "dh");
    EXPECT_EQ(pointer.downPosition(), Vec2(3, 3));
}

TEST_F(InputTest, StaticInputReadsAndFeedsTheCurrentEngine) {
    // No engine is passed: the static calls act on the current one, which here is the fixture's.
    Input::PointerDown({5, 6});
    Frames(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    Input::PointerMove({7, 8});
    Frames(1);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(7, 8));
    Input::PointerUp({7, 8});
    Frames(1);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST_F(InputTest, EachEngineHasItsOwnPointer) {
    pointer.PointerDown({1, 1});
    {
        engine::Engine other;
        other.RegisterScene(0, {"Other", [](engine::Engine&) {}});
        other.LoadSceneNow(0);
        // The press is still queued in the first engine, and stepping this one must neither show
        // it nor use it up.
        other.Step(1.0 / 60);
        EXPECT_FALSE(PointerInput::Of(other).down());
        EXPECT_EQ(&PointerInput::Of(other), &PointerInput::Of(other));
        EXPECT_NE(&PointerInput::Of(other), &pointer);
    }
    Frames(1);
    EXPECT_TRUE(pointer.down());
}

}  // namespace
