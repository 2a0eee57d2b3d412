#pragma once

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Only its level is kept; the gold prestige reads it as a percent bonus on its gun parts when
// it sits at list position 7.
class BetterBoost : public StoredUpgrade {
public:
    static constexpr const char* kKey = "BetterBoost";

    BetterBoost() : StoredUpgrade(kKey) { Currency = ::Upgrades::Currency::Gems; }
};

}  // namespace Upgrades
