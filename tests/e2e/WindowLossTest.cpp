// The game in a real window on a virtual X server, with the window or the whole server taken
// away under it.
#include <filesystem>
#include <string>

#include "support/WindowFixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WaitFor;

class WindowLossTest : public testing_support::WindowFixture {
protected:
    WindowLossTest() : WindowFixture(33) {}

    // The game's last commit: the preferences file's change time, plus the kernel's coarse
    // file clock's lag behind the fine one.
    fs::file_time_type SavedAt() const {
        return fs::last_write_time(dir.path() / "data" / "prefs.txt") +
               std::chrono::milliseconds(15);
    }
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
        ::unlink(LockFile().c_str());  // what a killed server leaves behind
        ::unlink(SocketFile().c_str());
        const int code = WaitFor(game, 20);
        game = -1;
        EXPECT_EQ(code, 0) << GameErrors();
        EXPECT_NE(GameErrors().find("connection to the display is lost"), std::string::npos)
            << GameErrors();
        EXPECT_GE(SavedAt(), killedAt) << "saved when the display went";
    }
}

}  // namespace
