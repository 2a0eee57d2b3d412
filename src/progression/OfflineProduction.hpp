#pragma once

#include "progression/UpgradeBase.hpp"

namespace Upgrades {

// Two upgrades of one name: the coins group raises the offline production percent (its row's
// label), the gems group lengthens the offline period.
class OfflineProduction : public StoredUpgrade {
public:
    static constexpr const char* kCoinsKey = "UpgradeOfflineProductionLevel";
    static constexpr const char* kGemsKey = "GemsOnlineProduction";

    explicit OfflineProduction(::Upgrades::Currency group)
        : StoredUpgrade(group == ::Upgrades::Currency::Gems ? kGemsKey : kCoinsKey) {
        Currency = group;
    }

    int GetCurrentOfflineProductionMultiplier() const;  // percent: 10 + level
    float GetCurrentOfflinePeriod() const;              // seconds: 7200 + 1800 x level
};

}  // namespace Upgrades
