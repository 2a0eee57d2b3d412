/*
 * Decides by a random draw whether a gem appears, with a threshold that depends on the upgrade's
 * currency group and level.
 */
#include "progression/MoreGems.hpp"

#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/SinglePrecision.hpp"

namespace Upgrades {

float MoreGems::Threshold() const {
    return Currency == ::Upgrades::Currency::Gems ? Accumulate(5.f, 2.f, CurrentLevel)
                                                  : Accumulate(0.f, 0.1f, CurrentLevel);
}

bool MoreGems::CanSpawnRandomGem() {
    if (Currency == ::Upgrades::Currency::Coins && hooks::SimpleVersionEnabled(GetScene()))
        return false;
    // The comparison includes the threshold: 7 passes draws 0 to 7.
    return static_cast<float>(GetScene().GetRandom().Range(0, 100)) <= Threshold();
}

}  // namespace Upgrades
