#pragma once

#include <string>

namespace platform {

// Where the game's assets (tuning values, localisation tables, settings) are read from when the
// host's --assets-dir names no other folder: the folder this build was made from while it
// exists, else "assets" in the working folder (a build copied elsewhere with its assets).
std::string DefaultAssetsFolder();

}  // namespace platform
