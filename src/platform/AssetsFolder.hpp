#pragma once

#include <string>

namespace platform {

// Where the game's assets (tuning values, localisation tables, settings) are read from: the
// MW_ASSETS_DIR environment variable when set, else the folder this build was made from.
std::string DefaultAssetsFolder();

}  // namespace platform
