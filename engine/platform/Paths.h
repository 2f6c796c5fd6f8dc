#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps the player's files: the directory given to SetDataDirectory, else
// $XDG_DATA_HOME/portal-horde, else $HOME/.local/share/portal-horde. Not created here.
// This file is the only place that reads the environment for paths.
std::filesystem::path DataDirectory();
// An empty path returns to the environment's choice.
void SetDataDirectory(std::filesystem::path directory);

// The read-only assets: the directory given to SetAssetsDirectory, else the build's
// PH_ASSETS_DIR, else "assets" under the current directory.
std::filesystem::path AssetsDirectory();
// An empty path returns to the default.
void SetAssetsDirectory(std::filesystem::path directory);

// The interface fonts: the directory given to SetFontsDirectory, else the copy the build makes
// (PH_FONTS_DIR), else "fonts" under the assets. SystemFontsDirectory is where the build found
// them, a last resort for a moved build.
std::filesystem::path FontsDirectory();
void SetFontsDirectory(std::filesystem::path directory);
std::filesystem::path SystemFontsDirectory();

}  // namespace engine
