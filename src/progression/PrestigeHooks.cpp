/*
 * Passes a bought upgrade on to the scene's UpgradePrestige; without one the call does nothing.
 */
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/UpgradePrestige.hpp"

namespace hooks {

void UpgradePrestigeOnUpgrade(engine::Scene& scene, Upgrades::UpgradeBase& upgrade) {
    if (auto* prestige = scene.Get<Prestige::UpgradePrestige>()) prestige->OnUpgrade(upgrade);
}

}  // namespace hooks
