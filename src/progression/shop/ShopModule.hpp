#pragma once

#include "feature/Module.hpp"

namespace MinionShop {

// The minion shop: its button on the main screen, the scrolling list of rows, the free-minion
// video offer, its developer actions and its dump ("shop").
feature::Module ShopModule();

}  // namespace MinionShop
