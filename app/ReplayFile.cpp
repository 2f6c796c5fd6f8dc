/*
 * Loads a record from disk in one pass: the whole file into memory, then the record format, then
 * the start conditions out of its header. Failures of these steps come back as text in `error`.
 */
#include "app/ReplayFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/BuildVersion.h"
#include "engine/core/Errors.h"

namespace app {

std::optional<ReplayFile> ReplayFile::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the record '" + file + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes here, since that sets a fail bit on `text` and not on `in`; Parse then
    // gets an empty string.
    if (in.bad()) {
        error = "cannot read the record '" + file + "'";
        return std::nullopt;
    }
    // Other exceptions than FormatError go through to the caller.
    try {
        ReplayFile replay;
        replay.record = engine::record::Parse(text.str());
        replay.start = RecordStart::Read(replay.record);
        return replay;
    } catch (const engine::FormatError& e) {
        error = "the record '" + file + "' cannot be played: " + e.what();
        return std::nullopt;
    }
}

std::string ReplayFile::BuildWarning() const {
    if (start.build == engine::BuildVersion() && start.platform == engine::BuildPlatform())
        return "";
    return "warning: the record was made by build " + start.build + " (" + start.platform +
           "), this is build " + engine::BuildVersion() + " (" + engine::BuildPlatform() +
           "); the replay may part from it";
}

}  // namespace app
