/*
 * Builds the gold prestige multiplier by repeated float addition, so level 2 gives about 1.1.
 */
#include "progression/MoreGold.hpp"

#include "progression/SinglePrecision.hpp"

namespace Upgrades {

float MoreGold::GetGoldPrestigeMultiplier() const { return Accumulate(1.f, 0.05f, CurrentLevel); }

}  // namespace Upgrades
