#pragma once

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Multiplies the gun parts of a gold prestige by 1 + 0.05 x level.
class MoreGold : public StoredUpgrade {
public:
    static constexpr const char* kKey = "MoreGold";

    MoreGold() : StoredUpgrade(kKey) { Currency = ::Upgrades::Currency::Gems; }

    float GetGoldPrestigeMultiplier() const;
};

}  // namespace Upgrades
