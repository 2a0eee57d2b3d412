#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"
#include "platform/AdProvider.hpp"

namespace engine {
class Node;
}

namespace Ads {

// Decides when a full-screen interstitial may show: after closing the level-up or upgrades
// panel, after a discovery and after a minigame, but never sooner than `duration` seconds of
// real time after the last interstitial or rewarded video, never at player level 1 and never
// once the video counter reached its limit. The ad itself is the provider's (none in the edition
// as it ships); the gating, the stored keys and the ad events run all the same.
class InterstitialsManager : public engine::SingletonBehaviour<InterstitialsManager>,
                             public platform::InterstitialListener {
public:
    static constexpr const char* kWasShownKey = "InterstitialWasShown";
    static constexpr const char* kInterstitial = "interstitial";
    static constexpr double kConfigSettleDelay = 3.0;  // the countdown restarts once the config is in
    static constexpr double kFirstLoadDelay = 5.0;
    static constexpr double kSecondLoadDelay = 3.0;

    float duration = 90;           // "interstitials_frequency"
    float firstTimeDelay = 90;     // "interstitials_first_time_delay": received, drives nothing
    int firstTimeLevelUp = 3;      // "interstitials_first_level_up": received, drives nothing
    bool interstitials_level_up = true;
    bool interstitials_upgrade = true;
    bool interstitials_new_weapon_discovery = true;
    double currTimer = 90;
    bool readyToShow = false;
    bool isInterstitialLoaded = false;
    bool isVideoWasClicked = false;
    bool isError = false;
    std::string placement = "hud_close";

    // The full-screen interstitial of a provider that plays inside the window.
    engine::Node* screen = nullptr;
    engine::Node* countdownText = nullptr;
    engine::Node* closeButton = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Triggers.
    void OnClick_ClosePanel();
    void OnClick_CloseLevelUpPanel();
    void OnClick_CloseUpgradesPanel();
    void OnClick_NewMinionDiscovered();
    void ShowInterstitialAfterMinigame();

    void ResetTimer() { currTimer = duration; }
    void OnAnyVideoWatched();
    // The gates of Show, for the dump: ready, under the counter's limit, above player level 1.
    bool CanShow() const;
    int Shown() const { return _shown; }

    // The in-window interstitial's buttons.
    void OnClick_CloseInterstitial();
    void OnClick_InterstitialLink();

    // Provider callbacks.
    void OnInterstitialLoaded() override { isInterstitialLoaded = true; }
    bool IsInterstitialLoaded() const { return isInterstitialLoaded; }
    void OnInterstitialShown() override { isInterstitialLoaded = false; }
    void OnInterstitialVideoStarted() override;
    void OnInterstitialVideoClicked() override;
    void OnInterstitialVideoAvailable() override;
    void OnInterstitialVideoNotAvailable() override;
    void OnInterstitialVideoError() override { isError = true; }
    void OnInterstitialVideoWatched() override;

private:
    void Show();
    void LoadInterstitial();
    void SendAdEvent(const char* name, const char* result);
    void RefreshScreen();
    platform::AdProvider& Backend();

    platform::InertAdProvider _noNetwork;  // a scene without ads and without a host's network
    int _shown = 0;
    bool _scenePaused = false;
};

}  // namespace Ads
