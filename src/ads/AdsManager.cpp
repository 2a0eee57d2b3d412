/*
 * Carries a rewarded video from the player's tap to its reward. An accepted request stores its
 * type in currVideoType, and the provider's callbacks and GiveReward read that field later to pick
 * the placement and the handler. Reward and cancel handlers sit in the scene's VideoRewards seam
 * rather than in this component. Awake attaches this manager to the provider and OnDestroy
 * detaches it, so callbacks reach it only between the two. The banner calls go through the same
 * provider.
 */
#include "ads/AdsManager.hpp"

#include <string>

#include "ads/VideoButtonsState.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/Services.hpp"

namespace Ads {

AdProvider& AdsManager::Provider() {
    if (engine::Game* game = GetScene().GetGame()) return game->Process<AdProvider>();
    return _ownProvider;
}

void AdsManager::Awake() {
    AdProvider& provider = Provider();
    provider.InitializeAds(GetScene().Services().ads);
    provider.Attach(*this);
    // A record also hides a banner it switches off; a cohort value only sets the switch.
    ConfigHandler::BindIn(*this, "banner_enabled", [this](const ConfigValue& value) {
        if (value.FromRecord())
            OnLoadedBannerSettingsFromConfig(value.True());
        else
            BannerEnabledInConfig = value.True();
    });
}

void AdsManager::Start() { RegisterSceneHandlers(); }

void AdsManager::OnDestroy() { Provider().Detach(*this); }

// The features register their own handlers (OfferReward); the super upgrade's video is asked
// for by a panel row, which is paid through the hook the rows registered.
void AdsManager::RegisterSceneHandlers() {
    // Start comes after the features' Awake, so a handler that one of them has already put in the
    // slot is kept.
    if (!HasRegisteredHandler(VideoType::SuperUpgrade))
        RegisterRewardHandler(VideoType::SuperUpgrade, [this] {
            // Both the row and the pay hook are looked up when the reward is paid, so the hook may
            // be registered after this handler. If either is unset, no row is paid, though
            // GiveReward has already counted the reward.
            if (upgrade && Rewards().superUpgrade) Rewards().superUpgrade(*upgrade);
        });
}

VideoRewards& AdsManager::Rewards() const { return GetScene().Seam<VideoRewards>(); }

void AdsManager::Update() {
    // Unscaled time, because the scene's time scale is changed while a video plays and the
    // provider must keep counting in real seconds.
    Provider().Update(GetTime().unscaledDeltaTime);
    RefreshVideoScreen();
}

void AdsManager::RefreshVideoScreen() {
    if (!videoScreen) return;
    auto screen = Provider().Backend().Screen();
    if (!screen) {
        if (videoScreen->ActiveSelf()) videoScreen->SetActive(false);
        return;
    }
    // Raised to the front only in the frame it opens; later frames just refresh the countdown.
    if (!videoScreen->ActiveSelf()) {
        videoScreen->SetActive(true);
        videoScreen->SetAsLastSibling();
    }
    if (videoCountdownText && videoCountdownText->text) {
        // Rounds up, so a started second still counts: 4.2 seconds left gives 5.199 and shows 5,
        // while exactly 4 gives 4.999 and shows 4.
        const int seconds = static_cast<int>(screen->secondsLeft + 0.999);
        videoCountdownText->text->text = "Reward in " + std::to_string(seconds);
    }
}

void AdsManager::OnClick_SkipVideo() { Provider().Backend().Skip(); }
void AdsManager::OnClick_VideoLink() { Provider().Backend().ClickLink(); }

bool AdsManager::IsVideoAvailable() { return Provider().IsRewardedVideoReady(); }

void AdsManager::ShowRewardedVideo(VideoType type) {
    if (!canClickRewarded) return;
    // Closed before the availability check, so a request that finds no video uses up the debounce
    // too.
    canClickRewarded = false;
    Invoke(kRequestDebounce, [this] { canClickRewarded = true; });
    currVideoType = type;
    const bool available = IsVideoAvailable();
    // The event tells whether the request found a video (in an edition without videos it is
    // always "not_available").
    if (auto placement = Placement(type))
        GameAnalytics::TrackAdEvent(GetScene(), "video_ads_available", kRewarded, std::string(*placement),
                                    available ? "available" : "not_available");
    // With no video ready the request ends here: the event above is its only trace, and no cancel
    // handler runs.
    if (available) Provider().ShowRewardedVideo();
}

// A second tap within the debounce (on another row) does not take the reward of the first.
void AdsManager::ShowRewardedVideoForSuperUpgrade(Upgrades::UpgradeUIItem& row) {
    // The same test inside ShowRewardedVideo would come too late, since `upgrade` would already
    // point at the new row while the first video is still to be paid.
    if (!canClickRewarded) return;
    upgrade = &row;
    ShowRewardedVideo(VideoType::SuperUpgrade);
}

void AdsManager::SendWatchEvent(const char* result) {
    if (auto placement = Placement(currVideoType))
        GameAnalytics::TrackAdEvent(GetScene(), "video_ads_watch", kRewarded, std::string(*placement), result);
}

void AdsManager::OnRewardedVideoStarted() {
    // These two flags describe a single video, so each start clears them. clickedEventSent is left
    // alone because its window is timed and may reach into the next video.
    isVideoWasClicked = false;
    isVideoWasWatched = false;
    if (auto placement = Placement(currVideoType))
        GameAnalytics::TrackAdEvent(GetScene(), "video_ads_started", kRewarded, std::string(*placement), "start");
}

void AdsManager::OnRewardedVideoClicked() {
    isVideoWasClicked = true;
    // Sends at most one clicked event per kClickedWindow: after a click at 0 s, one at 2 s is
    // dropped and one at 4 s is sent again.
    if (clickedEventSent) return;
    clickedEventSent = true;
    CancelInvoke(_clickedReset);
    _clickedReset = InvokeRealtime(kClickedWindow, [this] { clickedEventSent = false; });
    SendWatchEvent("clicked");
}

void AdsManager::OnRewardedVideoWatched() {
    // A clicked video is reported as clicked, not as watched, and isVideoWasWatched stays false.
    // The repeated call sends nothing if the click's own event is still inside its window.
    if (isVideoWasClicked) {
        OnRewardedVideoClicked();
        return;
    }
    isVideoWasWatched = true;
    SendWatchEvent("watched");
}

void AdsManager::OnRewardedVideoCanceled() {
    // A cancel that follows a click or a full watch sends no event and runs no cancel handler.
    if (isVideoWasClicked || isVideoWasWatched) return;
    SendWatchEvent("canceled");
    if (auto& cancel = Rewards().cancels[static_cast<std::size_t>(currVideoType)]) cancel();
}

void AdsManager::GiveReward() {
    // Copied first, because a handler or listener may request another video and change
    // currVideoType, while everyone below must hear of the type that was just watched.
    const VideoType type = currVideoType;
    // Only the last branch grants something and raises _rewards; the listeners, the event and the
    // button refresh below run in all three cases.
    if (!HasRewardHandler(type)) {
        GetScene().GetLog().Info("rewarded video " + std::string(VideoTypeName(type)) +
                                 " has no reward in this game; nothing granted");
    } else if (!HasRegisteredHandler(type)) {
        GetScene().GetLog().Warning("rewarded video " + std::string(VideoTypeName(type)) +
                                    ": no feature in this scene takes its reward; nothing granted");
    } else {
        ++_rewards;
        // A copy: the handler may register another in its place.
        const RewardHandler handler = Rewards().rewards[static_cast<std::size_t>(type)];
        handler();
    }
    // Counted for every video (the locked cells skip their own type; the interstitials restart
    // their countdown so one never follows a rewarded video closely).
    for (auto& listener : _anyReward) listener(type);
    Rewards().anyReward.Run(GetScene(), type);
    GameAnalytics::TrackEvent(GetScene(), "rewarded_shown");
    if (auto* buttons = Get<VideoButtonsState>()) buttons->CheckVideoAvailability();
}

namespace {

void WarnIfGrantsNothing(engine::Scene& scene, VideoType type) {
    if (!HasRewardHandler(type))
        scene.GetLog().Warning("rewarded video " + std::string(VideoTypeName(type)) +
                               " grants nothing by the rules; its handler is never called");
}

}  // namespace

void AdsManager::RegisterRewardHandler(VideoType type, RewardHandler handler) {
    WarnIfGrantsNothing(GetScene(), type);
    Rewards().rewards[static_cast<std::size_t>(type)] = std::move(handler);
}

void AdsManager::UnregisterRewardHandler(VideoType type) {
    // An empty function tests as false, so HasRegisteredHandler reports the type as free and a
    // later OfferReward can fill the slot again.
    Rewards().rewards[static_cast<std::size_t>(type)] = nullptr;
}

bool AdsManager::HasRegisteredHandler(VideoType type) const {
    return static_cast<bool>(Rewards().rewards[static_cast<std::size_t>(type)]);
}

void AdsManager::OfferReward(engine::Scene& scene, VideoType type, RewardHandler handler) {
    RewardHandler& slot = scene.Seam<VideoRewards>().rewards[static_cast<std::size_t>(type)];
    // Leaves before the warning, so only a handler that is really stored can raise it.
    if (slot) return;
    WarnIfGrantsNothing(scene, type);
    slot = std::move(handler);
}

void AdsManager::OnCanceled(engine::Scene& scene, VideoType type, RewardHandler handler) {
    // The latest call wins here, whereas OfferReward keeps the first handler.
    scene.Seam<VideoRewards>().cancels[static_cast<std::size_t>(type)] = std::move(handler);
}

void AdsManager::OnSuperUpgradeWatched(engine::Scene& scene,
                                       std::function<void(Upgrades::UpgradeUIItem&)> pay) {
    scene.Seam<VideoRewards>().superUpgrade = std::move(pay);
}

void AdsManager::AddAnyRewardListener(std::function<void(VideoType)> listener) {
    _anyReward.push_back(std::move(listener));
}

void AdsManager::OnLoadedBannerSettingsFromConfig(bool enabled) {
    // Switching the banner off hides it at once; switching it on only records the setting and
    // shows nothing by itself.
    BannerEnabledInConfig = enabled;
    if (!enabled) HideBanner();
}

void AdsManager::ShowBannerWithDelay(int seconds) {
    Invoke(seconds, [this] { ShowBanner(); });
}

void AdsManager::ShowBanner() {
    // The tutorial step is read when the call runs, so a delayed banner is judged at the end of
    // its delay. A refused call does not count in _bannerShows.
    if (hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) return;
    ++_bannerShows;
    Provider().ShowBanner();
}

void AdsManager::HideBanner() { Provider().HideBanner(); }

}  // namespace Ads
