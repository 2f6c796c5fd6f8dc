/*
 * Starts the real game binary as child processes that share one data directory and checks who may
 * hold it: a second copy is turned away while the first runs, and a killed copy does not block the
 * next. Each process gets a scratch directory of its own but the same --data-dir. The tests first
 * wait until the first copy has written its prefs file, and only then start or kill anything.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/Process.h"

using testing_support::ProcessResult;
using testing_support::TempDir;

namespace {

class OneCopyPerFolderTest : public ::testing::Test {
protected:
    std::vector<std::string> Args(std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--data-dir", Data()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::filesystem::path Scratch(int run) {
        return scratch.path() / ("run" + std::to_string(run));
    }
    std::string Data() { return (dir.path() / "data").string(); }
    std::filesystem::path Prefs() { return dir.path() / "data" / "prefs.txt"; }
    // A game that plays until stopped, once it has made its first commit.
    pid_t StartPlaying(int run) {
        // The huge --seconds keeps this copy alive until a signal ends it, so a caller has to stop
        // and reap the returned pid.
        const pid_t pid = testing_support::StartProcess(
            PH_GAME_BINARY, Args({"--autoplay", "--seconds", "1000000"}), Scratch(run));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(Prefs()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // EXPECT, as ASSERT needs a function that returns void; the pid goes back even after a
        // timeout so that the caller can still stop the process.
        EXPECT_TRUE(std::filesystem::exists(Prefs())) << "the game never committed";
        return pid;
    }

    TempDir dir, scratch;
};

}  // namespace

TEST_F(OneCopyPerFolderTest, ASecondCopySaysTheGameIsRunningAndExitsWhileTheFirstPlaysOn) {
    const pid_t first = StartPlaying(0);
    ASSERT_GT(first, 0);
    ProcessResult second =
        testing_support::RunProcess(PH_GAME_BINARY, Args({"--seconds", "30"}), Scratch(1));
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_NE(second.err.find("the game is already running"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(std::to_string(first)), std::string::npos) << "names the copy";
    ProcessResult look = testing_support::RunProcess(
        PH_GAME_BINARY, {"--print-save", "--data-dir", Data()}, Scratch(2));
    EXPECT_EQ(look.exitCode, 0) << "reading the save is no second copy: " << look.err;

    // The first copy plays on and has the last word.
    ::kill(first, SIGTERM);
    ProcessResult done = testing_support::WaitProcess(first, Scratch(0));
    EXPECT_EQ(done.exitCode, 0) << done.err;
}

TEST_F(OneCopyPerFolderTest, AKilledCopyDoesNotBlockTheNextStart) {
    const pid_t first = StartPlaying(0);
    ASSERT_GT(first, 0);
    ::kill(first, SIGKILL);
    // Death by signal 9 is reported as 128 + 9 = 137; waiting here also makes sure the first copy
    // is gone before the next one starts.
    ASSERT_EQ(testing_support::WaitProcess(first, Scratch(0)).exitCode, 128 + SIGKILL);
    ProcessResult next =
        testing_support::RunProcess(PH_GAME_BINARY, Args({"--seconds", "2"}), Scratch(1));
    EXPECT_EQ(next.exitCode, 0) << next.err;
}
