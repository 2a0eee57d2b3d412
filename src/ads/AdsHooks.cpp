/*
 * Lets other features reach rewarded videos through the scene alone: each hook looks up the
 * scene's AdsManager and forwards to it, and without one reports no video and drops the request.
 */
#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"

namespace hooks {

bool IsVideoAvailable(engine::Scene& scene) {
    auto* ads = scene.Get<Ads::AdsManager>();
    return ads && ads->IsVideoAvailable();
}

void ShowRewardedVideo(engine::Scene& scene, Ads::VideoType type) {
    if (auto* ads = scene.Get<Ads::AdsManager>()) ads->ShowRewardedVideo(type);
}

void ShowRewardedVideoForSuperUpgrade(engine::Scene& scene, Upgrades::UpgradeUIItem& row) {
    if (auto* ads = scene.Get<Ads::AdsManager>()) ads->ShowRewardedVideoForSuperUpgrade(row);
}

}  // namespace hooks
