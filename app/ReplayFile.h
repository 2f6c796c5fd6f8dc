#pragma once

#include <optional>
#include <string>

#include "app/RecordStart.h"
#include "engine/record/RecordFormat.h"

namespace app {

// A record read for a replay, with what it starts from.
struct ReplayFile {
    engine::record::Record record;
    RecordStart start;

    // None, and the line to print in `error`, when the file is missing, unreadable or no
    // good record (its line named).
    static std::optional<ReplayFile> Load(const std::string& file, std::string& error);
    // A warning when the record was made by another build than this one; empty otherwise.
    std::string BuildWarning() const;
};

}  // namespace app
