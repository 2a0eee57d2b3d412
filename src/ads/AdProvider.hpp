#pragma once

#include "platform/AdProvider.hpp"

namespace engine {
class Scene;
}

namespace Ads {

class AdsManager;

// The one wrapper over the ad network. It lives as long as the game (the game keeps it with its
// process data; a scene without a game keeps its own). It forwards the network's callbacks to
// the AdsManager that asked for the video, and pauses that scene (music and time scale) while
// the video plays. A video whose scene is gone when it ends grants nothing: the next scene never
// asked for it. Without a network from the host it is the inert provider: never a video.
class AdProvider : public platform::AdListener {
public:
    bool isAdsInitialized = false;

    void InitializeAds(platform::AdProvider* backend);
    platform::AdProvider& Backend() { return _backend ? *_backend : _inert; }
    bool IsRewardedVideoReady() { return Backend().IsRewardedVideoReady(); }
    void ShowRewardedVideo();  // for the attached AdsManager
    void LoadRewardedAd() { Backend().LoadRewardedAd(); }
    void Update(double realSeconds) { Backend().Update(realSeconds); }

    // The interstitial and banner operations have no network behind them in this edition.
    void ShowBanner() {}
    void HideBanner() {}

    void PauseScene(engine::Scene& scene);
    void UnPauseScene(engine::Scene& scene);

    // The AdsManager that asks for videos: the current scene's.
    void Attach(AdsManager& manager) { _manager = &manager; }
    void Detach(AdsManager& manager);
    AdsManager* Manager() const { return _manager; }

    void OnRewardedVideoStarted() override;
    void OnRewardedVideoClicked() override;
    void OnRewardedVideoWatched() override;
    void OnRewardedVideoCanceled() override;
    void OnRewardedVideoReward() override;

private:
    // Where the callbacks of the video in progress go: the AdsManager that asked for it, or
    // nullptr once its scene is gone (or when no video was asked for).
    AdsManager* Target() const { return _requested ? _requester : nullptr; }
    void EndOfVideo();

    platform::InertAdProvider _inert;
    platform::AdProvider* _backend = nullptr;
    AdsManager* _manager = nullptr;
    AdsManager* _requester = nullptr;
    bool _requested = false;
    bool _musicPaused = false;
    bool _scenePaused = false;
    float _timeScaleBeforeVideo = 1;  // a running speed-up comes back after the video
};

}  // namespace Ads
