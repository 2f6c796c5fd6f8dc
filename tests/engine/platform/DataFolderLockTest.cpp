/*
 * Checks who may hold a data folder: one DataFolderLock gets Held, a second on the same folder
 * gets Busy and the holder's pid, and the folder is free again once the holder is destroyed or its
 * process dies. A path that cannot be a folder gives Failed with a reason. One holder is a forked
 * child that is really killed, so the tests need POSIX processes.
 */
#include "engine/platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/Process.h"

namespace engine {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    testing_support::TempDir dir;
    const auto folder = dir.path() / "data" / "nested";  // made on the way
    {
        DataFolderLock first(folder);
        ASSERT_EQ(first.state(), State::Held) << first.Problem();
        // A second lock in the same process must be refused too, so HolderPid is this process's
        // own pid.
        DataFolderLock second(folder);
        EXPECT_EQ(second.state(), State::Busy);
        EXPECT_EQ(second.HolderPid(), long(::getpid()));
        EXPECT_EQ(DataFolderLock(dir.path()).state(), State::Held) << "another folder is free";
    }
    EXPECT_EQ(DataFolderLock(folder).state(), State::Held);
}

// The copy that holds the folder dies without a word; the next start must not be blocked.
TEST(DataFolderLockTest, AKilledHolderFreesTheFolder) {
    testing_support::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(dir.path());
        const char held = lock.state() == State::Held ? 'h' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        // SIGKILL ends this loop, so no destructor gets to release the lock.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    // The read waits until the child has tried the lock. The parent has closed its own write end,
    // so a child that dies early ends the read with 0 bytes instead of hanging it.
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'h');
    {
        DataFolderLock whileAlive(dir.path());
        EXPECT_EQ(whileAlive.state(), State::Busy);
        EXPECT_EQ(whileAlive.HolderPid(), long(child));
    }
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    DataFolderLock next(dir.path());
    EXPECT_EQ(next.state(), State::Held) << next.Problem();
}

TEST(DataFolderLockTest, AFolderThatCannotHoldTheFileFailsSayingWhy) {
    testing_support::TempDir dir;
    const auto notAFolder = dir.path() / "file";
    std::ofstream(notAFolder) << "x";
    DataFolderLock lock(notAFolder);
    EXPECT_EQ(lock.state(), State::Failed);
    EXPECT_NE(lock.Problem().find(notAFolder.string()), std::string::npos) << lock.Problem();
}

}  // namespace
}  // namespace engine
