#pragma once

// The game in a real window on a virtual X server of the test's own (Xvfb, one display per
// test program, so that tests in parallel never share one), driven with xdotool.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"

namespace testing_support {

inline pid_t Spawn(const std::vector<std::string>& command, const std::filesystem::path& out,
                   const std::filesystem::path& err,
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
inline int WaitFor(pid_t pid, double seconds) {
    using Clock = std::chrono::steady_clock;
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

class WindowFixture : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    // A display number such as 33: the server's ":33", its lock and its socket.
    explicit WindowFixture(int display)
        : display_(":" + std::to_string(display)),
          lock_("/tmp/.X" + std::to_string(display) + "-lock"),
          socket_("/tmp/.X11-unix/X" + std::to_string(display)) {}

    void SetUp() override {
        namespace fs = std::filesystem;
        if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        if (fs::exists(lock_)) GTEST_SKIP() << "display " << display_ << " is in use";
        // An X server resets whenever its last client leaves, and a client that connects
        // meanwhile is refused: a game started just after an xdotool call, or after the last
        // game, could then find no display and play headless, and no window ever came.
        xvfb = Spawn({"/usr/bin/Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      "-noreset"},
                     dir.path() / "xvfb.out", dir.path() / "xvfb.err");
        ASSERT_GT(xvfb, 0);
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(socket_) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(socket_)) << "Xvfb did not start";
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

    // Starts the game in its window (with these options, the data directory "data" unless
    // they name one) and waits until the window is there; its X id.
    std::string StartGame(std::vector<std::string> args = {}) {
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end())
            args.insert(args.end(), {"--data-dir", (dir.path() / "data").string()});
        std::vector<std::string> command{PH_GAME_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        game = Spawn(command, dir.path() / "game.out", dir.path() / "game.err",
                     {std::string("DISPLAY=") + display_, "SDL_AUDIODRIVER=dummy"});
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
    ProcessResult Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> all{"/usr/bin/env", std::string("DISPLAY=") + display_,
                                     "/usr/bin/xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess(all[0], {all.begin() + 1, all.end()},
                          dir.path() / ("xdotool" + std::to_string(runs++)));
    }
    std::string GameErrors() const { return ReadFile(dir.path() / "game.err"); }
    const std::string& Display() const { return display_; }
    const std::string& LockFile() const { return lock_; }
    const std::string& SocketFile() const { return socket_; }

    TempDir dir;
    pid_t xvfb = -1, game = -1;
    int runs = 0;

private:
    std::string display_, lock_, socket_;
};

}  // namespace testing_support
