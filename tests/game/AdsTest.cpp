/*
 * Follows a rewarded video from the request to its reward, its analytics events and the return of
 * the scene's speed. A test queues an outcome on the simulated provider, asks the AdsManager for a
 * video of some VideoType, and runs frames so that the result can come back. Recorded events and
 * log entries are emptied by Take, so tests call it first to see only what their own action
 * causes. The remaining tests cover reward handlers, the video buttons, the banner and a provider
 * shared between scenes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ProgressionFixture.hpp"
#include "ads/AdProvider.hpp"
#include "ads/VideoButtonsState.hpp"
#include "core/Cell.hpp"
#include "platform/Reachability.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "tutorial/TutorialManager.hpp"

namespace {

using Ads::VideoType;
using Outcome = platform::SimulatedAdProvider::Outcome;

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The "result" of every "video_ads_watch" event, in order.
std::vector<std::string> WatchResults(platform::RecordingAnalytics& analytics) {
    std::vector<std::string> results;
    // Take empties the recording, so a second call returns only the results since the first; the
    // test of the three-second limit relies on this.
    for (const auto& e : analytics.Take())
        if (e.name == "video_ads_watch") results.push_back(ProgressionFixture::Param(e, "result"));
    return results;
}

TEST(AdsTest, TwoTapsWithinHalfASecondMakeOneRequest) {
    ProgressionFixture f;
    f.TakeEventNames();
    f.adsManager().ShowRewardedVideo(VideoType::LevelUp);
    f.Seconds(0.2);  // the instant video has played and the scene runs again
    // Only 0.2 s after the first request, so this one is dropped: no video and no second
    // "video_ads_available".
    f.adsManager().ShowRewardedVideo(VideoType::LevelUp);
    EXPECT_EQ(f.ads.VideosShown(), 1);
    EXPECT_EQ(Count(f.TakeEventNames(), "video_ads_available"), 1);
    // Now 0.6 s have passed since the accepted request but only 0.4 s since the dropped one. The
    // next request goes through, so a dropped tap does not restart the half second.
    f.Seconds(0.4);
    f.adsManager().ShowRewardedVideo(VideoType::LevelUp);
    f.Frames(2);
    EXPECT_EQ(f.ads.VideosShown(), 2);
}

TEST(AdsTest, EachOutcomeReportsAsAMediationSdkDoes) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> watchResults;
        int rewards;
    };
    // A clicked video still pays its reward; only the reported result differs from a watched one.
    for (const Case& c : {Case{Outcome::Watched, {"watched"}, 1},
                          // clicked, then finished: "clicked" once, never "watched", not canceled
                          Case{Outcome::Clicked, {"clicked"}, 1},
                          Case{Outcome::Canceled, {"canceled"}, 0}}) {
        // A new fixture for each case starts the reward count and the event limits afresh.
        ProgressionFixture f;
        f.analytics.Take();
        // The outcome applies to the next video, so it is set before the request.
        f.ads.SetNext(c.outcome);
        f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
        f.Frames(2);
        EXPECT_EQ(WatchResults(f.analytics), c.watchResults) << platform::SimulatedAdProvider::OutcomeName(c.outcome);
        EXPECT_EQ(f.adsManager().RewardsGranted(), c.rewards);
        EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 1.f) << "the scene runs again after the video";
    }
}

TEST(AdsTest, OneClickedEventPerThreeSeconds) {
    ProgressionFixture f;
    f.analytics.Take();
    auto clickedVideo = [&f] {
        f.ads.SetNext(Outcome::Clicked);
        f.adsManager().ShowRewardedVideo(VideoType::LevelUp);
        f.Frames(1);
    };
    clickedVideo();
    f.Seconds(1);
    // About one second after the first click, so this video plays but its click is not reported:
    // the list below holds one entry for two videos.
    clickedVideo();
    EXPECT_EQ(WatchResults(f.analytics), std::vector<std::string>{"clicked"});
    // Brings the time since the reported click to about four seconds, past the limit, so the next
    // click is reported again.
    f.Seconds(3);
    clickedVideo();
    EXPECT_EQ(WatchResults(f.analytics), std::vector<std::string>{"clicked"});
}

TEST(AdsTest, TypesWithoutAPlacementSendNoAdEvent) {
    for (VideoType type : {VideoType::MysteryBox, VideoType::GetMinionFromShop, VideoType::CoinsBox,
                           VideoType::PickABoxMinigame, VideoType::Ticket, VideoType::TwoInOne,
                           VideoType::ExtendBonus, VideoType::GetETH}) {
        ProgressionFixture f;
        f.analytics.Take();
        f.adsManager().ShowRewardedVideo(type);
        f.Frames(2);
        // The feature's own reward event may come too; no "video_ads_*" event does.
        std::vector<std::string> adEvents;
        for (const auto& name : f.TakeEventNames())
            if (name.rfind("video_ads_", 0) == 0 || name == "rewarded_shown") adEvents.push_back(name);
        EXPECT_EQ(adEvents, std::vector<std::string>{"rewarded_shown"}) << Ads::VideoTypeName(type);
    }
}

TEST(AdsTest, RewardsGoToTheHandlerOfTheirTypeAndAnUnclaimedRewardGrantsNothing) {
    ProgressionFixture f;
    int coinsBox = 0;
    f.adsManager().RegisterRewardHandler(VideoType::CoinsBox, [&coinsBox] { ++coinsBox; });
    f.adsManager().ShowRewardedVideo(VideoType::CoinsBox);  // whichever feature asked
    // Long enough for the video to end and for the half second between requests to pass; otherwise
    // the next request would be dropped and the test would prove nothing about unclaimed rewards.
    f.Seconds(0.6);
    EXPECT_EQ(coinsBox, 1);

    f.log.Take();
    const double coins = f.wallet().TotalCoins;
    f.adsManager().ShowRewardedVideo(VideoType::RewardNFT);  // the NFT scene's rewards panel
    f.Frames(2);
    // Still 1 after two watched videos: a reward that no handler takes is logged but not counted.
    EXPECT_EQ(f.adsManager().RewardsGranted(), 1);
    EXPECT_EQ(f.wallet().TotalCoins, coins);
    bool logged = false;
    for (const auto& entry : f.log.Take()) logged |= entry.text.find("RewardNFT") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A feature offers its video reward when it wakes: made before the AdsManager, on a hidden node
// whose Start waits, it is paid all the same; a type no feature offers still grants nothing.
TEST(AdsTest, AFeatureOnAHiddenNodeMadeBeforeTheAdsIsPaidForItsVideo) {
    // GameFixture leaves the AdsManager to the test, which can then create it after the feature.
    GameFixture f;
    engine::Node& hidden = f.scene.Root().AddChild("OutOfMoney");
    // Hidden before the component is added, so its Start cannot run and the handler must have been
    // offered earlier than that.
    hidden.SetActive(false);
    f.scene.Add<Upgrades::UpgradeForVideoIfNotEnoughCoins>(&hidden);
    auto& ads = f.scene.Add<Ads::AdsManager>(&f.scene.Root());
    f.Frames(1);
    EXPECT_TRUE(ads.HasRegisteredHandler(VideoType::NotEnoughCoinsUpgrade));
    // Setting the type and calling GiveReward goes straight to the payout, with no provider or
    // video involved.
    ads.SetVideoType(VideoType::NotEnoughCoinsUpgrade);
    ads.GiveReward();
    EXPECT_EQ(ads.RewardsGranted(), 1);

    f.log.Take();
    ads.SetVideoType(VideoType::LevelUp);
    ads.GiveReward();
    // The count stays at 1 from the first reward, since nothing here has registered for LevelUp.
    EXPECT_EQ(ads.RewardsGranted(), 1);
    bool logged = false;
    for (const auto& entry : f.log.Take()) logged |= entry.text.find("no feature in this scene") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(AdsTest, PrestigeBoostGoesToTheGoldPrestigeOutsideTheSimpleVersion) {
    ProgressionFixture f;
    f.analytics.Take();
    f.adsManager().ShowRewardedVideo(VideoType::PrestigeBoost);
    f.Frames(2);
    // The event name tells which feature took the reward: this one is sent by the gold prestige.
    EXPECT_EQ(Count(f.TakeEventNames(), "rewarded_shown_prestige"), 1);
}

TEST(AdsTest, ACanceledLevelUpVideoGivesTheCollectButtonBack) {
    ProgressionFixture f;
    f.levels().AddPoints(5000);
    f.levels().OnClick_TapToLevelUp();
    f.Seconds(1);
    // Hidden by hand, so that only the canceled video can bring it back.
    f.levels().collectBtnGO->SetActive(false);
    f.ads.SetNext(Outcome::Canceled);
    f.levels().OnClick_Watch();
    f.Frames(2);
    EXPECT_TRUE(f.levels().collectBtnGO->ActiveSelf());
    EXPECT_TRUE(f.levels().IsPanelOpen());
    // Canceling keeps the level-up on offer: the panel is still open and the level has not been
    // taken.
    EXPECT_EQ(f.levels().currentLevel, 0);
}

TEST(AdsTest, WithoutAVideoTheButtonsAreGreyAndNothingIsGranted) {
    ProgressionFixture f(/*simulateAds=*/false);
    f.Seconds(1.1);
    for (const auto& b : f.scene.Get<Ads::VideoButtonsState>()->Buttons) {
        EXPECT_EQ(b.Image->image->sprite, "button_video_gray") << b.Image->Path();
        EXPECT_FALSE(b.Button->button->interactable);
    }
    f.analytics.Take();
    f.levels().AddPoints(5000);
    f.levels().OnClick_TapToLevelUp();
    // Both ways to a video are tried, the level-up panel and a direct request, and neither may
    // grant anything.
    f.levels().OnClick_Watch();
    f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
    f.Seconds(1);
    EXPECT_EQ(f.adsManager().RewardsGranted(), 0);
    EXPECT_EQ(f.levels().currentLevel, 0);
    const auto events = f.analytics.Take();
    // An empty list would let the loop below pass without checking an event.
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) {
        if (e.name == "video_ads_available") {
            EXPECT_EQ(ProgressionFixture::Param(e, "result"), "not_available");
        }
    }
}

TEST(AdsTest, ARealTimeVideoShowsItsScreenUntilSkippedOrOver) {
    ProgressionFixture f;
    // In this mode a video lasts for a while instead of ending at once, so its screen and the
    // stopped scene can be observed.
    f.ads.SetRealTime(true);
    engine::Node* screen = f.scene.Find("Canvas/AdVideoScreen");
    ASSERT_NE(screen, nullptr);
    f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
    f.Frames(2);
    EXPECT_TRUE(screen->ActiveInHierarchy());
    // The scene stands still while the video is on screen.
    EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 0.f);
    f.adsManager().OnClick_SkipVideo();
    f.Frames(1);
    EXPECT_FALSE(screen->ActiveInHierarchy());
    // A skipped video closes its screen but pays nothing.
    EXPECT_EQ(f.adsManager().RewardsGranted(), 0);

    // Gets past the half second between requests, so the second video is really shown.
    f.Seconds(0.6);
    f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
    // This video is not skipped: it runs to its end within 3.2 s, closes its own screen and pays.
    f.Seconds(3.2);
    EXPECT_FALSE(screen->ActiveInHierarchy());
    EXPECT_EQ(f.adsManager().RewardsGranted(), 1);
}

// Every ad event carries "connection": 1 with any network reachability, else 0 (also when the
// host cannot tell).
TEST(AdsTest, AdEventsReportWhetherTheDeviceHasANetwork) {
    struct Case {
        bool hasReachability;
        bool reachable;
        const char* connection;
    };
    // The first case has no reachability service at all, the second has one that reports no
    // network; both must give "0".
    for (const Case& c : {Case{false, false, "0"}, Case{true, false, "0"}, Case{true, true, "1"}}) {
        // Declared before the fixture, so it outlives the services that hold its address.
        platform::SwitchableReachability reachability(c.reachable);
        ProgressionFixture f;
        f.services.reachability = c.hasReachability ? &reachability : nullptr;
        f.analytics.Take();
        f.adsManager().ShowRewardedVideo(VideoType::LevelUp);
        f.Frames(2);
        int adEvents = 0;
        for (const auto& e : f.analytics.Take())
            if (e.name.rfind("video_ads_", 0) == 0) {
                ++adEvents;
                EXPECT_EQ(ProgressionFixture::Param(e, "connection"), c.connection) << e.name;
                EXPECT_EQ(ProgressionFixture::Param(e, "placement"), "level_up");
                EXPECT_EQ(ProgressionFixture::Param(e, "ad_type"), "rewarded");
            }
        EXPECT_EQ(adEvents, 3);  // available, started, watched
    }
}

// The super upgrade's levels go to the row whose video was shown, not to a row tapped a moment
// later.
TEST(AdsTest, ASuperUpgradeRewardGoesToTheRowWhoseVideoWasShown) {
    ProgressionFixture f;
    Upgrades::UpgradeBase& faster = *f.upgrades().At(Upgrades::kFasterBoxesPosition);
    Upgrades::UpgradeBase& better = *f.upgrades().At(Upgrades::kBetterBoxesPosition);
    f.adsManager().ShowRewardedVideoForSuperUpgrade(*faster.UIItem);
    // No time passes between the two taps, so this request comes while the first video is still
    // pending and must not redirect its reward to the second row.
    f.adsManager().ShowRewardedVideoForSuperUpgrade(*better.UIItem);
    f.Frames(2);
    // Only some gain is required, as the number of levels given is not what this test is about.
    EXPECT_GT(faster.CurrentLevel, 0);
    EXPECT_EQ(better.CurrentLevel, 0);
}

// The banner waits for the end of the tutorial; a delayed show counts game time.
TEST(AdsTest, TheBannerShowsOnlyOnceTheTutorialIsFinished) {
    // Both steps go through the same wait, so the only difference between the runs is whether the
    // tutorial is over.
    for (TutorialStep step : {TutorialStep::Welcome, TutorialStep::Finished}) {
        ProgressionFixture f;
        f.prefs.SetInt(TutorialManager::kKey, static_cast<int>(step));  // read again when it resumes
        // The stored step and the one in memory are set alike, so the tutorial gives the same
        // answer whichever is read.
        f.scene.Get<TutorialManager>()->currentStep = step;
        f.adsManager().ShowBannerWithDelay(15);
        // Nothing is requested at 14.9 s. At 15.1 s the delay is over, and one request is made if
        // the tutorial is finished, none otherwise.
        f.Seconds(14.9);
        EXPECT_EQ(f.adsManager().BannerShowRequests(), 0);
        f.Seconds(0.2);
        EXPECT_EQ(f.adsManager().BannerShowRequests(), step == TutorialStep::Finished ? 1 : 0);
    }
}

// A video pauses the scene and gives it back at the speed it had: a running x2 speed-up (or the
// pinata's) goes on after it.
TEST(AdsTest, TheSceneRunsAgainAtItsOwnSpeedAfterAVideo) {
    // A speed of 2 tells giving the old speed back apart from simply setting it to 1, which a run
    // at normal speed could not.
    for (float speed : {1.f, 2.f}) {
        for (Outcome outcome : {Outcome::Watched, Outcome::Canceled}) {
            ProgressionFixture f;
            f.scene.GetTime().timeScale = speed;
            f.ads.SetNext(outcome);
            f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
            f.Frames(2);
            EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, speed) << platform::SimulatedAdProvider::OutcomeName(outcome);
        }
    }
}

// The provider outlives scenes: a video asked for in one scene that ends after another scene
// has started grants nothing there (that scene's last type is not what was watched).
TEST(AdsTest, AVideoWhoseSceneClosedGrantsNothingInTheNextScene) {
    // The run without a change is the control: the same steps then pay one reward, so the 0 in the
    // other run is due to the change of scene.
    for (bool sceneChanges : {false, true}) {
        Ads::AdProvider provider;  // it outlives the scenes, as the host's does
        // Two complete scenes exist side by side, and attaching decides which of them the provider
        // reports to.
        ProgressionFixture first, next;
        provider.InitializeAds(&first.ads);
        provider.Attach(first.adsManager());
        // The provider is asked directly, not through the manager, so the type that the manager
        // would have noted is set by hand.
        first.adsManager().currVideoType = VideoType::NotEnoughCoinsUpgrade;
        provider.ShowRewardedVideo();
        if (sceneChanges) {
            // The old scene is detached while its video is still pending, which is the moment
            // under test.
            provider.Detach(first.adsManager());
            provider.Attach(next.adsManager());
        }
        // Advances the simulated network by hand, so the video ends here, after the scenes have
        // been exchanged.
        first.ads.Update(0);
        EXPECT_EQ(first.adsManager().RewardsGranted(), sceneChanges ? 0 : 1);
        EXPECT_EQ(next.adsManager().RewardsGranted(), 0);
        // The end of a video from another scene must not touch the speed of this one either.
        EXPECT_FLOAT_EQ(next.scene.GetTime().timeScale, 1.f);
    }
}

}  // namespace
