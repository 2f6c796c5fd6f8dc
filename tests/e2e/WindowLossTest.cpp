// The game in a real window on a virtual X server, with the window or the whole server taken
// away under it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The display this project may use for its window tests.
constexpr const char* kDisplay = ":33";
constexpr const char* kLock = "/tmp/.X33-lock";
constexpr const char* kSocket = "/tmp/.X11-unix/X33";

pid_t Spawn(const std::vector<std::string>& command, const fs::path& out, const fs::path& err,
            const std::vector<std::string>& extraEnv = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = command, env = extraEnv;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code, or -1 when the process did not end in time (it is killed then).
int WaitFor(pid_t pid, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class WindowLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        if (fs::exists(kLock)) GTEST_SKIP() << "display " << kDisplay << " is in use";
        // An X server resets whenever its last client leaves, and a client that connects
        // meanwhile is refused: a game started just after an xdotool call, or after the last
        // game, could then find no display and play headless, and no window ever came.
        xvfb = Spawn({"/usr/bin/Xvfb", kDisplay, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      "-noreset"},
                     dir.path() / "xvfb.out", dir.path() / "xvfb.err");
        ASSERT_GT(xvfb, 0);
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(kSocket) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(kSocket)) << "Xvfb did not start";
        // The socket comes before the server answers; a game started too early finds no
        // display and plays headless.
        while (Xdotool({"getdisplaygeometry"}).exitCode != 0 && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    void TearDown() override {
        if (game > 0) WaitFor(game, 0);
        if (HasFailure()) std::fprintf(stderr, "game errors:\n%s\n", GameErrors().c_str());
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            WaitFor(xvfb, 10);
        }
    }

    // Starts the game in its window and waits until the window is there; its X id.
    std::string StartGame() {
        game = Spawn({PH_GAME_BINARY, "--data-dir", (dir.path() / "data").string()},
                     dir.path() / "game.out", dir.path() / "game.err",
                     {std::string("DISPLAY=") + kDisplay, "SDL_AUDIODRIVER=dummy"});
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < end) {
            auto found = Xdotool({"search", "--name", "Portal Horde"});
            if (found.exitCode == 0 && !found.out.empty()) {
                // Past the boot, so the saves are loaded and committing.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return found.out.substr(0, found.out.find('\n'));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }
    testing_support::ProcessResult Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> all{"/usr/bin/env", std::string("DISPLAY=") + kDisplay,
                                     "/usr/bin/xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        return testing_support::RunProcess(all[0], {all.begin() + 1, all.end()},
                                           dir.path() / ("xdotool" + std::to_string(runs++)));
    }
    // The game's last commit: the preferences file's change time, plus the kernel's coarse
    // file clock's lag behind the fine one.
    fs::file_time_type SavedAt() const {
        return fs::last_write_time(dir.path() / "data" / "prefs.txt") +
               std::chrono::milliseconds(15);
    }
    std::string GameErrors() const { return testing_support::ReadFile(dir.path() / "game.err"); }

    testing_support::TempDir dir;
    pid_t xvfb = -1, game = -1;
    int runs = 0;
};

// One test for both, so that they never want the display at the same time.
TEST_F(WindowLossTest, AWindowDestroyedOrTheXServerGoneIsAQuitWithItsFinalSave) {
    {
        SCOPED_TRACE("the window destroyed by another program");
        const std::string window = StartGame();
        ASSERT_FALSE(window.empty()) << GameErrors();
        const auto closedAt = fs::file_time_type::clock::now();
        ASSERT_EQ(Xdotool({"windowclose", window}).exitCode, 0);
        const int code = WaitFor(game, 20);
        game = -1;
        EXPECT_EQ(code, 0) << GameErrors();
        EXPECT_EQ(GameErrors().find("X Error"), std::string::npos) << GameErrors();
        EXPECT_GE(SavedAt(), closedAt) << "saved when the window went";
    }
    {
        SCOPED_TRACE("the X server killed");
        ASSERT_FALSE(StartGame().empty()) << GameErrors();
        const auto killedAt = fs::file_time_type::clock::now();
        kill(xvfb, SIGKILL);
        WaitFor(xvfb, 10);
        xvfb = -1;
        ::unlink(kLock);  // what a killed server leaves behind
        ::unlink(kSocket);
        const int code = WaitFor(game, 20);
        game = -1;
        EXPECT_EQ(code, 0) << GameErrors();
        EXPECT_NE(GameErrors().find("connection to the display is lost"), std::string::npos)
            << GameErrors();
        EXPECT_GE(SavedAt(), killedAt) << "saved when the display went";
    }
}

}  // namespace
