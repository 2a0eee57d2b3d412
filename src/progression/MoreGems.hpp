#pragma once

#include <string>

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Two upgrades of one name: a chance of a random gem, 0.1 x level (coins group, never in the
// simple version) or 5 + 2 x level (gems group), against a draw 0..99.
class MoreGems : public StoredUpgrade {
public:
    static constexpr const char* kCoinsKey = "UpgradeMoveVCoinsLevel";
    static constexpr const char* kGemsKey = "GemUpgradeMoreVCoinsLevel";

    std::string GemPrefab = "gem";

    explicit MoreGems(::Upgrades::Currency group)
        : StoredUpgrade(group == ::Upgrades::Currency::Gems ? kGemsKey : kCoinsKey) {
        Currency = group;
    }

    float Threshold() const;
    bool CanSpawnRandomGem();
};

}  // namespace Upgrades
