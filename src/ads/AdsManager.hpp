#pragma once

#include <array>
#include <functional>
#include <vector>

#include "ads/AdProvider.hpp"
#include "ads/VideoRewards.hpp"
#include "ads/VideoType.hpp"
#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
class Scene;
}
namespace Upgrades {
class UpgradeUIItem;
}

namespace Ads {

// The single contract between features and rewarded videos. A feature asks IsVideoAvailable()
// before it offers a video, calls ShowRewardedVideo(type) on a tap, and receives its reward
// through the handler it registered for its type (RegisterRewardHandler): the reward always
// goes to the handler of the last requested type. A type whose feature has not registered
// grants nothing and the miss is logged. Every step of a video is reported to analytics with
// the type's placement. The banner rules live here too.
class AdsManager : public engine::SingletonBehaviour<AdsManager> {
public:
    static constexpr double kRequestDebounce = 0.5;  // game time
    static constexpr double kClickedWindow = 3.0;     // real time: the game is paused meanwhile
    static constexpr const char* kRewarded = "rewarded";

    using RewardHandler = std::function<void()>;

    bool BannerEnabledInConfig = true;
    bool bottomElementsUp = false;  // room for a banner; no banner in this edition
    Upgrades::UpgradeUIItem* upgrade = nullptr;  // the row of a pending super-upgrade video
    VideoType currVideoType = VideoType::DoubleCoinsProduction;
    bool isVideoWasClicked = false;
    bool isVideoWasWatched = false;
    bool clickedEventSent = false;
    bool canClickRewarded = true;

    // The video screen of a provider that plays inside the window (the simulated one).
    engine::Node* videoScreen = nullptr;
    engine::Node* videoCountdownText = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsVideoAvailable();
    void ShowRewardedVideo(VideoType type);
    void ShowRewardedVideoForSuperUpgrade(Upgrades::UpgradeUIItem& row);
    void SetVideoType(VideoType type) { currVideoType = type; }
    void GiveReward();

    void OnRewardedVideoStarted();
    void OnRewardedVideoClicked();
    void OnRewardedVideoWatched();
    void OnRewardedVideoCanceled();

    // Reward handlers: one per type; registering again replaces it. Listeners of every reward
    // (the locked cells count videos, the interstitials restart their countdown) get the type.
    void RegisterRewardHandler(VideoType type, RewardHandler handler);
    void UnregisterRewardHandler(VideoType type);
    bool HasRegisteredHandler(VideoType type) const;
    void AddAnyRewardListener(std::function<void(VideoType)> listener);

    // For the features of a scene, in their Awake (the AdsManager may not be made yet, and a
    // feature on an inactive node starts late): a reward handler that does not replace one
    // registered already, a handler of a canceled video, and the pay of the super upgrade's row.
    static void OfferReward(engine::Scene& scene, VideoType type, RewardHandler handler);
    static void OnCanceled(engine::Scene& scene, VideoType type, RewardHandler handler);
    static void OnSuperUpgradeWatched(engine::Scene& scene, std::function<void(Upgrades::UpgradeUIItem&)> pay);

    // Banner.
    void OnLoadedBannerSettingsFromConfig(bool enabled);
    void ShowBannerWithDelay(int seconds);
    void ShowBanner();
    void HideBanner();
    void OnBannerLoaded() {}
    void OnFinishTutorial() {}
    void SetBottomElementsPos(bool up) { bottomElementsUp = up; }
    void ShowRewardedForNFT() {}
    int BannerShowRequests() const { return _bannerShows; }

    // The video screen's buttons.
    void OnClick_SkipVideo();
    void OnClick_VideoLink();

    AdProvider& Provider();
    int RewardsGranted() const { return _rewards; }

private:
    void SendWatchEvent(const char* result);
    void RegisterSceneHandlers();
    VideoRewards& Rewards() const;
    void RefreshVideoScreen();

    std::vector<std::function<void(VideoType)>> _anyReward;
    AdProvider _ownProvider;
    engine::CallHandle _clickedReset;
    int _bannerShows = 0;
    int _rewards = 0;
};

}  // namespace Ads
