#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"

namespace hooks {

bool IsVideoAvailable(engine::Scene& scene) {
    auto* ads = scene.Get<Ads::AdsManager>();
    return ads && ads->IsVideoAvailable();
}

// Numbers outside the list of purposes are refused and logged: no reward could reach them.
void ShowRewardedVideo(engine::Scene& scene, int videoType) {
    auto* ads = scene.Get<Ads::AdsManager>();
    if (!ads) return;
    if (!Ads::IsVideoType(videoType)) {
        scene.GetLog().Error("rewarded video of unknown purpose " + std::to_string(videoType) + " refused");
        return;
    }
    ads->ShowRewardedVideo(static_cast<Ads::VideoType>(videoType));
}

void ShowRewardedVideoForSuperUpgrade(engine::Scene& scene, Upgrades::UpgradeUIItem& row) {
    if (auto* ads = scene.Get<Ads::AdsManager>()) ads->ShowRewardedVideoForSuperUpgrade(row);
}

}  // namespace hooks
