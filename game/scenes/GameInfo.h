#pragma once

namespace game {

// The game's name as shown to players.
inline constexpr const char* kGameTitle = "Portal Horde";

}  // namespace game
