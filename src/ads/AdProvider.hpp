#pragma once

#include "platform/AdProvider.hpp"

namespace engine {
class Scene;
}

namespace Ads {

class AdsManager;

// The one wrapper over the ad network. It lives as long as the game (the game keeps it with its
// process data; a scene without a game keeps its own), so a video started in one scene still
// reports to the scene that is running when it ends. It forwards the network's callbacks to
// the current scene's AdsManager, and pauses the scene (music and time scale) while a video
// plays. Without a network from the host it is the inert provider: never a video.
class AdProvider : public platform::AdListener {
public:
    bool isAdsInitialized = false;

    void InitializeAds(platform::AdProvider* backend);
    platform::AdProvider& Backend() { return _backend ? *_backend : _inert; }
    bool IsRewardedVideoReady() { return Backend().IsRewardedVideoReady(); }
    void ShowRewardedVideo();
    void LoadRewardedAd() { Backend().LoadRewardedAd(); }
    void Update(double realSeconds) { Backend().Update(realSeconds); }

    // The interstitial and banner operations have no network behind them in this edition.
    void ShowBanner() {}
    void HideBanner() {}

    void PauseScene(engine::Scene& scene);
    void UnPauseScene(engine::Scene& scene);

    // The AdsManager that receives the callbacks: the current scene's.
    void Attach(AdsManager& manager) { _manager = &manager; }
    void Detach(AdsManager& manager);
    AdsManager* Manager() const { return _manager; }

    void OnRewardedVideoStarted() override;
    void OnRewardedVideoClicked() override;
    void OnRewardedVideoWatched() override;
    void OnRewardedVideoCanceled() override;
    void OnRewardedVideoReward() override;

private:
    void EndOfVideo();

    platform::InertAdProvider _inert;
    platform::AdProvider* _backend = nullptr;
    AdsManager* _manager = nullptr;
    bool _musicPaused = false;
    bool _scenePaused = false;
};

}  // namespace Ads
