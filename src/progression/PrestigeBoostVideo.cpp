/*
 * Hands a watched boost video to the prestige of the version in play.
 */
#include "progression/PrestigeBoostVideo.hpp"

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/UpgradePrestige.hpp"

namespace Prestige {

void OfferPrestigeBoostVideo(engine::Scene& scene) {
    // The version is tested when the callback runs, not when the video is offered. The callback
    // holds the scene by reference, so the scene must outlive it.
    Ads::AdsManager::OfferReward(scene, Ads::VideoType::PrestigeBoost, [&scene] {
        if (hooks::SimpleVersionEnabled(scene)) {
            if (auto* prestige = scene.Get<UpgradePrestige>()) prestige->OnVideoWatched();
        } else if (auto* prestige = scene.Get<GoldPrestige>()) {
            prestige->OnVideoWatched();
        }
    });
}

}  // namespace Prestige
