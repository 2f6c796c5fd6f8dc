/*
 * Parses the arguments and runs the game; a bad argument prints one line and returns 2.
 */
#include <cstdio>

#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "portal-horde: %s\n", parsed.error.c_str());
        return 2;
    }
    return app::Run(*parsed.options);
}
