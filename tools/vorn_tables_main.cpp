/*
 * Passes the command line to RunVornTables and exits with its status.
 */
#include "VornTablesTool.h"

int main(int argc, char** argv) {
    return tools::RunVornTables(std::vector<std::string>(argv + 1, argv + argc));
}
