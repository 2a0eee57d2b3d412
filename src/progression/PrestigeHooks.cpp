#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/StarsPrestige.hpp"
#include "progression/UpgradePrestige.hpp"

namespace hooks {

double StarsFactor(engine::Scene& scene) {
    auto* stars = scene.Get<Prestige::StarsPrestige>();
    return stars ? stars->GetXFactor() : 1.0;
}

double IncomeFactor(engine::Scene& scene) {
    auto* prestige = scene.Get<Prestige::UpgradePrestige>();
    return prestige ? prestige->GetIncomeFactor() : 1.0;
}

void UpgradePrestigeOnUpgrade(engine::Scene& scene, Upgrades::UpgradeBase& upgrade) {
    if (auto* prestige = scene.Get<Prestige::UpgradePrestige>()) prestige->OnUpgrade(upgrade);
}

}  // namespace hooks
