/*
 * Passes a minigame's request for an interstitial on to the scene's manager; a scene without one
 * ignores it.
 */
#include "ads/interstitials/InterstitialsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"

namespace hooks {

void ShowInterstitialAfterMinigame(engine::Scene& scene) {
    if (auto* interstitials = scene.Get<Ads::InterstitialsManager>()) interstitials->ShowInterstitialAfterMinigame();
}

}  // namespace hooks
