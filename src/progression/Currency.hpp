#pragma once

namespace Upgrades {

// Which balance an upgrade is bought with; stored and compared as integers.
enum class Currency : int { Coins = 0, Gems = 1 };

}  // namespace Upgrades
