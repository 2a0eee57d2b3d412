#include "ads/AdsManager.hpp"

#include <string>

#include "ads/VideoButtonsState.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Game.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "platform/Services.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"
#include "progression/UpgradePrestige.hpp"
#include "progression/UpgradeUIItem.hpp"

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

// The handlers of the features this scene holds from the start; features that arrive later
// register their own.
void AdsManager::RegisterSceneHandlers() {
    auto keep = [this](VideoType type, RewardHandler handler) {
        if (!HasRegisteredHandler(type)) RegisterRewardHandler(type, std::move(handler));
    };
    if (Get<Levels::LevelsManager>())
        keep(VideoType::LevelUp, [this] {
            if (auto* levels = Get<Levels::LevelsManager>()) levels->OnVideoWatched();
        });
    if (Get<Prestige::GoldPrestige>() || Get<Prestige::UpgradePrestige>())
        keep(VideoType::PrestigeBoost, [this] {
            if (hooks::SimpleVersionEnabled(GetScene())) {
                if (auto* prestige = Get<Prestige::UpgradePrestige>()) prestige->OnVideoWatched();
            } else if (auto* prestige = Get<Prestige::GoldPrestige>()) {
                prestige->OnVideoWatched();
            }
        });
    if (Get<Upgrades::UpgradeForVideoIfNotEnoughCoins>())
        keep(VideoType::NotEnoughCoinsUpgrade, [this] {
            if (auto* offer = Get<Upgrades::UpgradeForVideoIfNotEnoughCoins>()) offer->OnVideoWatched();
        });
    keep(VideoType::SuperUpgrade, [this] {
        if (upgrade) upgrade->OnVideoWatched();
    });
}

void AdsManager::Update() {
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
    if (!videoScreen->ActiveSelf()) {
        videoScreen->SetActive(true);
        videoScreen->SetAsLastSibling();
    }
    if (videoCountdownText && videoCountdownText->text) {
        const int seconds = static_cast<int>(screen->secondsLeft + 0.999);
        videoCountdownText->text->text = "Reward in " + std::to_string(seconds);
    }
}

void AdsManager::OnClick_SkipVideo() { Provider().Backend().Skip(); }
void AdsManager::OnClick_VideoLink() { Provider().Backend().ClickLink(); }

bool AdsManager::IsVideoAvailable() { return Provider().IsRewardedVideoReady(); }

void AdsManager::ShowRewardedVideo(VideoType type) {
    if (!canClickRewarded) return;
    canClickRewarded = false;
    Invoke(kRequestDebounce, [this] { canClickRewarded = true; });
    currVideoType = type;
    const bool available = IsVideoAvailable();
    // The event tells whether the request found a video (in an edition without videos it is
    // always "not_available").
    if (auto placement = Placement(type))
        GameAnalytics::TrackAdEvent(GetScene(), "video_ads_available", kRewarded, std::string(*placement),
                                    available ? "available" : "not_available");
    if (available) Provider().ShowRewardedVideo();
}

// A second tap within the debounce (on another row) does not take the reward of the first.
void AdsManager::ShowRewardedVideoForSuperUpgrade(Upgrades::UpgradeUIItem& row) {
    if (!canClickRewarded) return;
    upgrade = &row;
    ShowRewardedVideo(VideoType::SuperUpgrade);
}

void AdsManager::SendWatchEvent(const char* result) {
    if (auto placement = Placement(currVideoType))
        GameAnalytics::TrackAdEvent(GetScene(), "video_ads_watch", kRewarded, std::string(*placement), result);
}

void AdsManager::OnRewardedVideoStarted() {
    isVideoWasClicked = false;
    isVideoWasWatched = false;
    if (auto placement = Placement(currVideoType))
        GameAnalytics::TrackAdEvent(GetScene(), "video_ads_started", kRewarded, std::string(*placement), "start");
}

void AdsManager::OnRewardedVideoClicked() {
    isVideoWasClicked = true;
    if (clickedEventSent) return;
    clickedEventSent = true;
    CancelInvoke(_clickedReset);
    _clickedReset = InvokeRealtime(kClickedWindow, [this] { clickedEventSent = false; });
    SendWatchEvent("clicked");
}

void AdsManager::OnRewardedVideoWatched() {
    if (isVideoWasClicked) {
        OnRewardedVideoClicked();
        return;
    }
    isVideoWasWatched = true;
    SendWatchEvent("watched");
}

void AdsManager::OnRewardedVideoCanceled() {
    if (isVideoWasClicked || isVideoWasWatched) return;
    SendWatchEvent("canceled");
    if (currVideoType == VideoType::LevelUp)
        if (auto* levels = Get<Levels::LevelsManager>()) levels->OnVideoCanceled();
}

void AdsManager::GiveReward() {
    const VideoType type = currVideoType;
    if (!HasRewardHandler(type)) {
        GetScene().GetLog().Info("rewarded video " + std::string(VideoTypeName(type)) +
                                 " has no reward in this game; nothing granted");
    } else if (!_handlers[static_cast<std::size_t>(type)]) {
        GetScene().GetLog().Warning("rewarded video " + std::string(VideoTypeName(type)) +
                                    ": no feature in this scene takes its reward; nothing granted");
    } else {
        ++_rewards;
        _handlers[static_cast<std::size_t>(type)]();
    }
    // Counted for every video (the locked cells skip their own type; the interstitials restart
    // their countdown so one never follows a rewarded video closely).
    for (auto& listener : _anyReward) listener(type);
    GameAnalytics::TrackEvent(GetScene(), "rewarded_shown");
    if (auto* buttons = Get<VideoButtonsState>()) buttons->CheckVideoAvailability();
}

void AdsManager::RegisterRewardHandler(VideoType type, RewardHandler handler) {
    if (!HasRewardHandler(type))
        GetScene().GetLog().Warning("rewarded video " + std::string(VideoTypeName(type)) +
                                    " grants nothing by the rules; its handler is never called");
    _handlers[static_cast<std::size_t>(type)] = std::move(handler);
}

void AdsManager::UnregisterRewardHandler(VideoType type) { _handlers[static_cast<std::size_t>(type)] = nullptr; }

bool AdsManager::HasRegisteredHandler(VideoType type) const {
    return static_cast<bool>(_handlers[static_cast<std::size_t>(type)]);
}

void AdsManager::AddAnyRewardListener(std::function<void(VideoType)> listener) {
    _anyReward.push_back(std::move(listener));
}

void AdsManager::OnLoadedBannerSettingsFromConfig(bool enabled) {
    BannerEnabledInConfig = enabled;
    if (!enabled) HideBanner();
}

void AdsManager::ShowBannerWithDelay(int seconds) {
    Invoke(seconds, [this] { ShowBanner(); });
}

void AdsManager::ShowBanner() {
    if (hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) return;
    ++_bannerShows;
    Provider().ShowBanner();
}

void AdsManager::HideBanner() { Provider().HideBanner(); }

}  // namespace Ads
