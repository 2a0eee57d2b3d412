#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/LevelsManager.hpp"

// The simple version turns the player level on.
namespace hooks {

void SetPlayerLevelEnabled(engine::Scene& scene, bool enabled) {
    auto* levels = scene.Get<Levels::LevelsManager>();
    if (!levels) return;
    if (enabled)
        levels->EnableLevels();
    else
        levels->DisableLevels();
}

}  // namespace hooks
