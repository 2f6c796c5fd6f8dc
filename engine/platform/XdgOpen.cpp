/*
 * Starts xdg-open as a child process to open a URL, and reports only whether the child started,
 * not whether a page appeared.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

extern char** environ;

namespace engine {

bool SystemOpenUrl(std::string_view url) {
    // argv needs writable, null-terminated text, which a string_view does not promise.
    std::string argument(url);
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end-of-file as its input instead of sharing the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The error number is the return value; errno is not used.
    int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("OpenUrl: cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    // xdg-open may live as long as the browser; reap it off the main thread so no zombie stays.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
