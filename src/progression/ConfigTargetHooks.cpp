#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/UpgradePrestige.hpp"

// What the configuration sets in the player level and the upgrade prestige.
namespace hooks {

void SetPlayerLevelEnabled(engine::Scene& scene, bool enabled) {
    auto* levels = scene.Get<Levels::LevelsManager>();
    if (!levels) return;
    if (enabled)
        levels->EnableLevels();
    else
        levels->DisableLevels();
}

void SetPlayerLevelExpFactor(engine::Scene& scene, float factor) {
    auto* levels = scene.Get<Levels::LevelsManager>();
    if (!levels) return;
    levels->InitExpPoints(factor);
    levels->ShowRestoredPoints();  // the bar against the new threshold
}

void SetUpgradesPrestigeEnabled(engine::Scene& scene, bool enabled) {
    if (auto* prestige = scene.Get<Prestige::UpgradePrestige>()) prestige->Enabled = enabled;
}

}  // namespace hooks
