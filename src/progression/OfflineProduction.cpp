/*
 * Turns the upgrade level into an offline percent and an offline period.
 */
#include "progression/OfflineProduction.hpp"

#include "progression/SinglePrecision.hpp"

namespace Upgrades {

int OfflineProduction::GetCurrentOfflineProductionMultiplier() const {
    return CurrentLevel <= 0 ? 10 : CurrentLevel + 10;
}

// Level 3 gives 7200 + 3 x 1800 = 12600 s.
float OfflineProduction::GetCurrentOfflinePeriod() const {
    return Accumulate(7200.f, 1800.f, CurrentLevel);
}

}  // namespace Upgrades
