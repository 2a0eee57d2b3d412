/*
 * Runs the interstitial cycle from a countdown and a set of triggers. Update counts currTimer down
 * until readyToShow is set; a trigger then writes placement and calls Show, which checks CanShow,
 * restarts the countdown and hands over to the provider. The provider reports back through the
 * OnInterstitial callbacks, whose events carry the placement last written. The start callback
 * pauses the scene and the watched callback releases it, with _scenePaused keeping the two
 * balanced.
 */
#include "ads/interstitials/InterstitialsManager.hpp"

#include "ads/AdsManager.hpp"
#include "ads/interstitials/AdsCounter.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Ads {

// The AdsManager's provider comes first, then the host's ad service, then the inert member, so
// callers get a usable reference in every case and need no null check.
platform::AdProvider& InterstitialsManager::Backend() {
    if (auto* ads = Get<AdsManager>()) return ads->Provider().Backend();
    if (platform::AdProvider* backend = GetScene().Services().ads) return *backend;
    return _noNetwork;
}

void InterstitialsManager::Awake() {
    ConfigHandler::BindIn(*this, "interstitials_frequency", &duration);
    ConfigHandler::BindIn(*this, "interstitials_first_time_delay", &firstTimeDelay);
    ConfigHandler::BindIn(*this, "interstitials_level_up", &interstitials_level_up);
    ConfigHandler::BindIn(*this, "interstitials_upgrade", &interstitials_upgrade);
    ConfigHandler::BindIn(*this, "interstitials_new_weapon_discovery", &interstitials_new_weapon_discovery);
    // The last interstitial key of a record: the countdown starts again from the new interval.
    ConfigHandler::BindIn(*this, "interstitials_first_level_up", [this](const ConfigValue& value) {
        if (auto level = value.Int()) firstTimeLevelUp = *level;
        // ResetTimer rewinds currTimer but leaves readyToShow alone, so an interstitial that is
        // already due stays due.
        if (value.FromRecord()) ResetTimer();
    });
    // Every rewarded reward sends the countdown back to the start, so an interstitial never
    // follows a video closely.
    GetScene().Seam<VideoRewards>().anyReward.Join(*this, 100, [this](VideoType) { OnAnyVideoWatched(); });
    Discoveries::Of(GetScene()).Join(*this, 1000, [this](int) { OnClick_NewMinionDiscovered(); });
}

void InterstitialsManager::Start() {
    // The countdown starts from the interval known now, and the delayed reset picks up one that
    // arrives later. With 90 seconds throughout, the first interstitial is due about 93 seconds
    // after Start.
    currTimer = duration;
    InvokeRealtime(kConfigSettleDelay, [this] { ResetTimer(); });
    InvokeRealtime(kFirstLoadDelay, [this] { LoadInterstitial(); });
}

void InterstitialsManager::OnDestroy() {
    // The load and show calls gave the provider a reference to this listener, so it has to let go
    // before the object is destroyed.
    Backend().Forget(*this);
    // An ad cut off by the scene's end may not reach OnInterstitialVideoWatched, so the pause it
    // took is given back here.
    if (_scenePaused)
        if (auto* ads = Get<AdsManager>()) ads->Provider().UnPauseScene(GetScene());
}

// Real time: the countdown does not follow a sped-up or paused game clock.
void InterstitialsManager::Update() {
    // The countdown rests while readyToShow is set. Overshoot is not carried over: 0.5 left and a
    // frame of 0.6 gives -0.1, and the next reset assigns the full duration.
    if (!readyToShow) {
        currTimer -= GetTime().unscaledDeltaTime;
        if (currTimer <= 0) readyToShow = true;
    }
    RefreshScreen();
}

void InterstitialsManager::OnAnyVideoWatched() {
    // Both fields must change together: with readyToShow left set, Update would skip the countdown
    // and the next trigger could show at once.
    readyToShow = false;
    currTimer = duration;
}

void InterstitialsManager::OnClick_ClosePanel() {
    placement = "hud_close";
    Show();
}

void InterstitialsManager::OnClick_CloseLevelUpPanel() {
    if (interstitials_level_up) OnClick_ClosePanel();
}

void InterstitialsManager::OnClick_CloseUpgradesPanel() {
    if (interstitials_upgrade) OnClick_ClosePanel();
}

void InterstitialsManager::OnClick_NewMinionDiscovered() {
    if (!interstitials_new_weapon_discovery) return;
    placement = "new_minion_discovered";
    Show();
}

void InterstitialsManager::ShowInterstitialAfterMinigame() {
    placement = "after_minigame";
    Show();
}

// The level gate is the player level as the game counts it (from 0): the player sees level 3
// when the first interstitial may come.
bool InterstitialsManager::CanShow() const {
    if (!readyToShow) return false;
    if (AdsCounter::MaxReached(GetScene())) return false;
    // An unknown level refuses as well. A counted level of 1 is refused and 2 passes, which the
    // player sees as 3.
    auto level = hooks::PlayerLevel(GetScene());
    return level && level->level > 1;
}

void InterstitialsManager::Show() {
    if (!CanShow()) return;
    GameAnalytics::TrackEvent(GetScene(), "ad_shown_interstitial");
    // The state is reset before the provider is called, so a callback that arrives during
    // ShowInterstitial is not overwritten afterwards.
    isInterstitialLoaded = false;
    currTimer = duration;
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt(kWasShownKey, 1);
    readyToShow = false;
    ++_shown;
    Backend().ShowInterstitial(*this);
    LoadInterstitial();
    // The load is asked for again three real seconds later, whatever became of the request just
    // made.
    InvokeRealtime(kSecondLoadDelay, [this] { LoadInterstitial(); });
}

void InterstitialsManager::LoadInterstitial() { Backend().LoadInterstitial(*this); }

void InterstitialsManager::SendAdEvent(const char* name, const char* result) {
    GameAnalytics::TrackAdEvent(GetScene(), name, kInterstitial, placement, result);
}

void InterstitialsManager::OnInterstitialVideoStarted() {
    // Both flags describe one ad, so they are cleared at its start and read at its end in
    // OnInterstitialVideoWatched.
    isVideoWasClicked = false;
    isError = false;
    SendAdEvent("video_ads_started", "start");
    // The game stands still behind a full-screen ad, as it does behind a rewarded video.
    if (auto* ads = Get<AdsManager>(); ads && !_scenePaused) {
        // The flag is set only where a pause was really taken, so a repeated start does not pause
        // twice and the release matches it.
        ads->Provider().PauseScene(GetScene());
        _scenePaused = true;
    }
}

void InterstitialsManager::OnInterstitialVideoClicked() {
    isVideoWasClicked = true;
    SendAdEvent("video_ads_watch", "clicked");
}

void InterstitialsManager::OnInterstitialVideoAvailable() { SendAdEvent("video_ads_available", "success"); }

void InterstitialsManager::OnInterstitialVideoNotAvailable() { SendAdEvent("video_ads_available", "not_available"); }

void InterstitialsManager::OnInterstitialVideoWatched() {
    // An error outranks a click. A clicked ad without an error sends nothing here, because its
    // "clicked" event has already gone out.
    if (isError)
        SendAdEvent("video_ads_watch", "fail");
    else if (!isVideoWasClicked)
        SendAdEvent("video_ads_watch", "watched");
    // Show restarted the countdown when the ad began; restarting it at the end keeps the ad's own
    // length from using up the interval. A 30 second ad could otherwise leave only 60 of 90
    // seconds.
    readyToShow = false;
    currTimer = duration;
    if (_scenePaused) {
        _scenePaused = false;
        if (auto* ads = Get<AdsManager>()) ads->Provider().UnPauseScene(GetScene());
    }
}

void InterstitialsManager::OnClick_CloseInterstitial() { Backend().CloseInterstitial(); }
void InterstitialsManager::OnClick_InterstitialLink() { Backend().ClickInterstitial(); }

// Update polls this each frame, so the provider's state alone decides whether the screen is up; an
// empty state hides it.
void InterstitialsManager::RefreshScreen() {
    if (!screen) return;
    auto state = Backend().InterstitialScreenState();
    if (!state) {
        if (screen->ActiveSelf()) screen->SetActive(false);
        return;
    }
    if (!screen->ActiveSelf()) {
        screen->SetActive(true);
        screen->SetAsLastSibling();
    }
    // Rounds up to whole seconds: 4.2 becomes 5 and 0.5 becomes 1. The text and the close button
    // use the same number, so the button appears just as the text goes blank.
    const int seconds = static_cast<int>(state->secondsLeft + 0.999);
    if (countdownText && countdownText->text)
        countdownText->text->text = seconds > 0 ? "Close in " + std::to_string(seconds) : "";
    if (closeButton) closeButton->SetActive(seconds == 0);
}

}  // namespace Ads
