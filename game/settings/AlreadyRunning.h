#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "vorn/localization/Language.h"

namespace game {

class GameData;

// What a second copy of the game on one data folder tells the player, in the language the
// game would boot in: the one asked for, else the player's choice (read from the preferences
// file without writing it), else the system's. Empty when the tables have no such text.
std::string AlreadyRunningText(const GameData& data, std::optional<Vorn::Language> asked,
                               const std::filesystem::path& prefsFile);

}  // namespace game
