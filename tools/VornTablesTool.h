#pragma once

#include <string>
#include <vector>

namespace tools {

// The developer tool that refreshes the stored tables from the spreadsheet service, lists the
// sheets and opens one in the browser. args excludes the program name; returns the exit
// status (0 done, 1 failed, 2 bad command line).
int RunVornTables(const std::vector<std::string>& args);

// The text of --help.
const char* VornTablesUsage();

}  // namespace tools
