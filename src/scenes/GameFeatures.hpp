#pragma once

#include <vector>

#include "feature/Module.hpp"

namespace scenes {

// The game scene's features in the order they are built, after the board and the top bar and
// before the saved game is placed: each adds its components and nodes, its developer actions
// and its dump fields. A new feature adds one entry at the end.
const std::vector<feature::Module>& GameFeatures();

}  // namespace scenes
