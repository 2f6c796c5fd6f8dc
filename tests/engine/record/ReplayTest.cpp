// A game's inputs recorded through the engine's seams and played back into a new engine.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/PageChannel.h"
#include "engine/record/Player.h"
#include "engine/record/RecordFormat.h"
#include "engine/record/Recorder.h"

namespace {

using engine::Engine;
using engine::PointerInput;
using engine::Vec2;

// Writes down, every frame, what the game saw: the pointer, the screen, the frame's length, and
// the notices and page messages since the last frame.
class Trace : public engine::Component {
public:
    std::vector<std::string>* lines = nullptr;
    std::function<void(Engine&, uint64_t)> inFrame;  // inputs fed while a frame runs
    std::string notices;

protected:
    void OnFrame() override {
        Engine& e = GetEngine();
        auto& p = PointerInput::Of(e);
        char text[256];
        std::snprintf(text, sizeof text,
                      "%llu dt=%.4f %s%s%s at %.2f,%.2f wheel %.1f screen %dx%d %s",
                      static_cast<unsigned long long>(e.Time().frameCount),
                      e.Time().unscaledDeltaTime, p.down() ? "d" : "", p.up() ? "u" : "",
                      p.held() ? "h" : "", p.position().x, p.position().y, p.wheel(),
                      engine::Screen::width(), engine::Screen::height(), notices.c_str());
        lines->push_back(text);
        notices.clear();
        if (inFrame) inFrame(e, e.Time().frameCount);
    }
    void OnFocus(bool f) override { notices += f ? "[focus]" : "[blur]"; }
    void OnPause(bool p) override { notices += p ? "[pause]" : "[resume]"; }
};

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() {
        engine::journal::ResetForTests();
        engine::page::ResetForTests();
        engine::Screen::SetSize(720, 1280);
    }
    ~ReplayTest() override {
        engine::journal::ResetForTests();
        engine::page::ResetForTests();
        engine::Screen::SetSize(720, 1280);
    }

    // A run of `frames` frames: before each, `between(engine, frame)` feeds what the player does
    // between frames; a component feeds the in-frame inputs (as the bot does). Returns the trace.
    std::vector<std::string> Run(int frames, const std::function<double(uint64_t)>& delta,
                                 const std::function<void(Engine&, uint64_t)>& between,
                                 const std::function<void(Engine&, uint64_t)>& inFrame,
                                 const engine::record::Record* replay = nullptr,
                                 std::string* record = nullptr) {
        std::vector<std::string> lines;
        engine::Screen::SetSize(720, 1280);  // as a record's header would have it
        Engine e;
        e.RegisterScene(0, {"Test", [](Engine&) {}});
        engine::page::SetReceiver(
            [&lines](std::string_view o, std::string_view h, std::string_view a) {
                lines.push_back("page " + std::string(o) + "." + std::string(h) + "(" +
                                std::string(a) + ")");
                return true;
            });
        engine::TextRecordSink sink;
        std::unique_ptr<engine::Recorder> recorder;
        if (record)
            recorder = std::make_unique<engine::Recorder>(e, sink, engine::record::MagicLine(), 4);
        std::unique_ptr<engine::Player> player;
        if (replay) player = std::make_unique<engine::Player>(e, *replay);
        e.LoadSceneNow(0);
        auto& trace = e.CreateObject("Trace").AddComponent<Trace>();
        trace.lines = &lines;
        trace.inFrame = inFrame;
        for (int f = 0; f < frames; ++f) {
            between(e, e.Time().frameCount);
            e.Step(delta(e.Time().frameCount + 1));
        }
        if (player) player->Finish();
        if (recorder) recorder->End();
        if (record) *record = sink.Text();
        if (player) parted = player->Parted();
        engine::page::SetReceiver(nullptr);
        return lines;
    }

    std::string parted;
};

// What a player does between frames: a press and a drag of the view, a wheel, a resize, a blur,
// a page message; the frames' lengths vary as a window's do.
void Player(Engine& e, uint64_t frame) {
    auto& p = PointerInput::Of(e);
    switch (frame) {
        case 2:
            p.Click({100, 200});
            break;
        case 4:
            p.PointerDown({300, 600});
            p.PointerMove({310, 600});
            p.PointerMove({340, 601.5f});
            break;
        case 5:
            p.PointerMove({380.25f, 602});
            p.PointerUp({400, 603});
            break;
        case 6:
            p.Wheel(-2);
            engine::Screen::SetSize(1280, 640);
            break;
        case 7:
            e.SendFocus(false);
            e.SendPause(true);
            break;
        case 8:
            e.SendPause(false);
            e.SendFocus(true);
            engine::page::Deliver("YG_Ads", "HTML_OnRewardedAction", "Rewarded\ttwo\nlines");
            break;
        case 9:
            p.Click({1, 2});
            p.Click({3, 4});
            break;  // the second click waits a frame
        default:
            break;
    }
}

// What the bot does while a frame runs: its presses latch in the next frame.
void Bot(Engine& e, uint64_t frame) {
    if (frame == 3) PointerInput::Of(e).Click({50.5f, 60.25f});
}

double WindowDelta(uint64_t frame) {
    return frame == 1 ? 1.0 / 60 : 1.0 / 60 + double(frame % 3) / 600;
}

TEST_F(ReplayTest, AReplayGivesANewEngineTheSameInputsInTheSameFramesAndKeepsOutsideOnesAway) {
    std::string text;
    const auto recorded = Run(14, WindowDelta, Player, Bot, nullptr, &text);
    const auto record = engine::record::Parse(text);
    ASSERT_TRUE(record.end);
    EXPECT_EQ(record.end->step, 14u);

    // The replay steps with another length and its player and bot press elsewhere: only the
    // record counts.
    auto elsewhere = [](Engine& e, uint64_t frame) {
        auto& p = PointerInput::Of(e);
        p.Click({float(frame), 999});
        p.Wheel(5);
        engine::Screen::SetSize(333, 444);
        e.SendFocus(frame % 2 == 0);
        engine::page::Deliver("YG_Sdk", "HTML_OnSdkInitChecked", "1");
    };
    const auto replayed = Run(
        14, [](uint64_t) { return 1.0; }, elsewhere, elsewhere, &record);
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(parted, "");
    // It saw a drag, a wheel, a resize, the notices and a message with a tab and a line feed.
    std::string all;
    for (const auto& l : recorded) all += l + "\n";
    EXPECT_NE(all.find("h at 340.00,601.50"), std::string::npos) << all;
    EXPECT_NE(all.find("wheel -2.0 screen 1280x640"), std::string::npos) << all;
    EXPECT_NE(all.find("[blur][pause]"), std::string::npos) << all;
    EXPECT_NE(all.find("page YG_Ads.HTML_OnRewardedAction(Rewarded\ttwo\nlines)"),
              std::string::npos)
        << all;
}

TEST_F(ReplayTest, MovesInARowAreRecordedAsTheirLast) {
    std::string text;
    Run(6, WindowDelta, Player, Bot, nullptr, &text);
    const auto record = engine::record::Parse(text);
    std::vector<std::string> pointer;
    for (const auto& e : record.entries)
        if (e.kind == "down" || e.kind == "up" || e.kind == "move")
            pointer.push_back(std::to_string(e.step) + " " + e.kind + " " + e.fields[0] + "," +
                              e.fields[1]);
    EXPECT_EQ(pointer,
              (std::vector<std::string>{"3 down 100,200", "3 up 100,200", "4 down 50.5,60.25",
                                        "4 up 50.5,60.25", "5 down 300,600", "5 move 340,601.5",
                                        "6 move 380.25,602", "6 up 400,603"}));
}

TEST_F(ReplayTest, AfterItsLastFrameTheReplayHandsOverToThePlayer) {
    std::string text;
    Run(6, WindowDelta, Player, Bot, nullptr, &text);
    const auto record = engine::record::Parse(text);
    // Frames beyond the record: the live click before frame 8 is taken, the one before frame 6
    // is not.
    auto late = [](Engine& e, uint64_t frame) {
        if (frame == 5 || frame == 7) PointerInput::Of(e).Click({float(frame), 8});
    };
    const auto lines = Run(
        9, [](uint64_t) { return 0.02; }, late, nullptr, &record);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[5].find("dt=0.0167 u at 400.00,603.00"), std::string::npos) << lines[5];
    EXPECT_NE(lines[7].find("dt=0.0200 du at 7.00,8.00"), std::string::npos) << lines[7];
}

TEST_F(ReplayTest, AnEditedInputPartsAtTheFirstCheckAfterIt) {
    std::string text;
    Run(14, WindowDelta, Player, Bot, nullptr, &text);
    // The click of frame 11 lets go elsewhere: the pointer part of the check at frame 12
    // differs.
    const std::string from = "11\tup\t3\t4\n", to = "11\tup\t3\t40\n";
    ASSERT_NE(text.find(from), std::string::npos) << text;
    text.replace(text.find(from), from.size(), to);
    const auto record = engine::record::Parse(text);
    Run(
        14, [](uint64_t) { return 1.0; }, [](Engine&, uint64_t) {}, nullptr, &record);
    EXPECT_NE(parted.find("at frame 12 "), std::string::npos) << parted;
    EXPECT_NE(parted.find("the part pointer differs; it agreed at frame 8."), std::string::npos)
        << parted;
}

}  // namespace
