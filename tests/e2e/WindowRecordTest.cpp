// Games in a real window recorded through the window's own input (the X server's pointer events,
// its frames' real lengths) and played back; a replay in a window that hands over to the player.
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/WindowFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WaitFor;

class WindowRecordTest : public testing_support::WindowFixture {
protected:
    // Each test its own display: ctest runs them at once.
    explicit WindowRecordTest(int display) : WindowFixture(display) {}

    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
    testing_support::ProcessResult Replay(const std::string& record, const std::string& save) {
        return testing_support::RunProcess(
            PH_GAME_BINARY,
            {"--replay", record, "--summary", "-", "--final-save", save, "--data-dir",
             Path("replay-" + std::to_string(runs))},
            dir.path() / ("replay" + std::to_string(runs++)));
    }
    // The game's own fields of a summary line.
    static std::string GameFields(const std::string& out) {
        const std::string summary = out.substr(std::min(out.rfind('{'), out.size()));
        return std::regex_replace(
            summary,
            std::regex(
                R"re("(wall_seconds|rss_mb_per_game_hour|heap_mb_per_game_hour)": (\[[^\]]*\]|[0-9.]+))re"),
            "");
    }
    // The presses of a record from one frame to another, as its lines.
    static std::vector<std::string> Presses(const std::string& text, int from, int to) {
        std::vector<std::string> out;
        const std::regex down("\n([0-9]+)\tdown\t[^\n]*");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), down);
             it != std::sregex_iterator(); ++it) {
            const int frame = std::stoi((*it)[1]);
            if (frame >= from && frame <= to) out.push_back(it->str());
        }
        return out;
    }
    // Waits until the record being written holds a line of this pattern.
    bool RecordHas(const std::string& record, const std::regex& line, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (std::regex_search(ReadFile(record), line)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    void Drag(const std::string& window, int fromX, int toX, int y) {
        Xdotool({"mousemove", "--window", window, std::to_string(fromX), std::to_string(y),
                 "mousedown", "1", "mousemove", "--window", window,
                 std::to_string((fromX + toX) / 2), std::to_string(y), "mousemove", "--window",
                 window, std::to_string(toX), std::to_string(y), "mouseup", "1"});
    }
};

class WindowGameRecordTest : public WindowRecordTest {
protected:
    WindowGameRecordTest() : WindowRecordTest(34) {}
};

class WindowReplayTest : public WindowRecordTest {
protected:
    WindowReplayTest() : WindowRecordTest(35) {}
};

TEST_F(WindowGameRecordTest, AGamePlayedInAWindowReplaysHeadlessToTheSameSummaryAndSave) {
    const std::string window =
        StartGame({"--autoplay", "--seed", "8", "--size", "540x960", "--record", Path("w.record"),
                   "--summary", Path("summary.json"), "--final-save", Path("save.txt")});
    ASSERT_FALSE(window.empty()) << GameErrors();
    // The player drags the view across the battlefield and taps it, while the bot buys.
    ASSERT_TRUE(RecordHas(Path("w.record"), std::regex("\n[0-9]+\tup\t"), 30)) << GameErrors();
    Drag(window, 400, 100, 300);
    Xdotool({"mousemove", "--window", window, "300", "250", "click", "1"});
    ASSERT_TRUE(RecordHas(Path("w.record"), std::regex("\n[0-9]+\tmove\t"), 10));
    std::this_thread::sleep_for(std::chrono::seconds(4));
    Xdotool({"windowclose", window});
    EXPECT_EQ(WaitFor(game, 30), 0) << GameErrors();
    game = -1;

    const std::string record = ReadFile(Path("w.record"));
    for (const char* line : {"\tsize\t", "\tdt\t", "\tclock\t", "\tdown\t400\t300\n",
                             "\tup\t100\t300\n", "\tdown\t300\t250\n"})
        EXPECT_NE(record.find(line), std::string::npos) << line;
    // A window's frames take real time: their lengths change now and then.
    const std::regex length("\tdt\t");
    EXPECT_GT(std::distance(std::sregex_iterator(record.begin(), record.end(), length),
                            std::sregex_iterator()),
              1);
    auto replay = Replay(Path("w.record"), Path("replayed.txt"));
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(GameFields(replay.out), GameFields(ReadFile(Path("summary.json"))));
    EXPECT_EQ(ReadFile(Path("replayed.txt")), ReadFile(Path("save.txt")));
}

TEST_F(WindowReplayTest, AReplayInAWindowHandsOverToThePlayerWhosePlayIsRecordedOn) {
    auto recorded = testing_support::RunProcess(
        PH_GAME_BINARY,
        {"--headless", "--autoplay", "--seed", "9", "--seconds", "30", "--size", "540x960",
         "--data-dir", Path("first"), "--record", Path("first.record")},
        dir.path() / "first");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;

    const std::string window =
        StartGame({"--replay", Path("first.record"), "--window", "--until", "600", "--record",
                   Path("after.record"), "--final-save", Path("after.txt")});
    ASSERT_FALSE(window.empty()) << GameErrors();
    // Before the hand-over the player's clicks do nothing; after it they are the game's.
    Xdotool({"mousemove", "--window", window, "270", "900", "click", "1"});
    ASSERT_TRUE(RecordHas(Path("after.record"), std::regex("\n720\thash\t"), 60)) << GameErrors();
    Xdotool({"mousemove", "--window", window, "90", "880", "click", "1"});
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Presses(ReadFile(Path("after.record")), 601, 1 << 30).empty() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Xdotool({"windowclose", window});
    EXPECT_EQ(WaitFor(game, 30), 0) << GameErrors();
    game = -1;

    // The new record replays what the first did up to frame 600 and what the player did next.
    auto replay = Replay(Path("after.record"), Path("replayed.txt"));
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(ReadFile(Path("replayed.txt")), ReadFile(Path("after.txt")));
    const std::string first = ReadFile(Path("first.record")),
                      after = ReadFile(Path("after.record"));
    EXPECT_EQ(Presses(after, 0, 600), Presses(first, 0, 600));
    EXPECT_FALSE(Presses(after, 601, 1 << 30).empty());
}

}  // namespace
