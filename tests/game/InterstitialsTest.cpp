/*
 * Checks when an interstitial may appear in the full game scene and what is recorded about it. A
 * test builds a fresh fixture whose countdown has just restarted, then waits the interval out or
 * sets the countdown to zero and runs one frame so the manager becomes ready. A trigger follows,
 * and further frames let the simulated ad finish before counts, preferences and analytics events
 * are read. The later tests cover the rewarded video counter, whose limit turns interstitials off,
 * and the configuration record that sets the interval.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgressionFixture.hpp"
#include "ads/interstitials/AdsCounter.hpp"
#include "ads/interstitials/InterstitialsManager.hpp"
#include "persistence/Config.hpp"

namespace {

using Ads::VideoType;
using Outcome = platform::SimulatedAdProvider::InterstitialOutcome;

// The whole game scene at a player level where interstitials may come, with a short interval
// (real time counts; the frames here are a quarter of a second).
struct InterstitialsFixture : ProgressionFixture {
    // A 300 s interval takes 1200 of these frames instead of 12000 at the default 1/40 s, and
    // multiples of 0.25 add up without rounding error.
    static constexpr double kStep = 0.25;

    explicit InterstitialsFixture(int playerLevel = 2, float interval = 300) {
        Wait(4);  // past the countdown's restart once the configuration is in, 3 s after the start
        levels().SetCurrentLevel(playerLevel);
        // The interval has to be in place before ResetTimer, since the countdown starts from it.
        // Readiness is cleared as well, so that a test begins with the whole wait ahead.
        interstitials().duration = interval;
        interstitials().readyToShow = false;
        interstitials().ResetTimer();
        // Drops the events recorded during start-up, so that later counts hold only what the test
        // caused.
        analytics.Take();
    }
    Ads::InterstitialsManager& interstitials() { return *scene.Get<Ads::InterstitialsManager>(); }
    Ads::AdsCounter& counter() { return *scene.Get<Ads::AdsCounter>(); }
    void Wait(double seconds) { Seconds(seconds, kStep); }
    // A trigger, and the frame in which the simulated interstitial plays through.
    int Trigger() {
        // The result is the growth of the shown count, so it stays right after earlier ads. The
        // call also moves the clock on by two frames, 0.5 s, which counts towards the next wait.
        const int before = interstitials().Shown();
        interstitials().OnClick_ClosePanel();
        Frames(2, kStep);
        return interstitials().Shown() - before;
    }
    // Takes all the recorded events and keeps those with this name, so the others are lost to a
    // later call. A test that needs two names from the same stretch has to sort one Take itself.
    std::vector<platform::AnalyticsEvent> Events(const std::string& name) {
        std::vector<platform::AnalyticsEvent> found;
        for (const auto& e : analytics.Take())
            if (e.name == name) found.push_back(e);
        return found;
    }
};

TEST(InterstitialsTest, TwoAreAnIntervalOfRealTimeApartAndAVideoRestartsTheWait) {
    InterstitialsFixture f;
    f.Wait(299);
    EXPECT_EQ(f.Trigger(), 0) << "a second short of the interval";
    f.Wait(1.5);
    EXPECT_EQ(f.Trigger(), 1);
    EXPECT_EQ(f.Trigger(), 0) << "the next one waits a whole interval again";

    f.Wait(200);
    f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
    f.Frames(2, f.kStep);
    ASSERT_EQ(f.adsManager().RewardsGranted(), 1);
    f.Wait(150);  // 350 s after the interstitial, 150 s after the video
    EXPECT_EQ(f.Trigger(), 0) << "a rewarded video restarts the wait";
    // With the 150 s and the 0.5 s of the failed trigger, this makes over 301 s since the video,
    // past the 300 s interval.
    f.Wait(151);
    EXPECT_EQ(f.Trigger(), 1);
}

// At ten times the speed, 100 real seconds are 1000 game seconds, well over the 300 s interval, so
// a countdown on the game clock would be ready by now.
TEST(InterstitialsTest, TheGameSpeedDoesNotShortenTheWait) {
    InterstitialsFixture f;
    f.scene.GetTime().timeScale = 10;
    f.Wait(100);
    EXPECT_FALSE(f.interstitials().readyToShow);
}

TEST(InterstitialsTest, NothingBeforePlayerLevelTwoEvenWhenReady) {
    // The level counts from 0: the player sees level 3 when the gate opens.
    for (const auto& [level, shown] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {7, 1}}) {
        InterstitialsFixture f(level);
        // An expired countdown turns into readiness only in the next frame, hence the single frame
        // before the check. With readiness asserted, the level alone decides the outcome.
        f.interstitials().currTimer = 0;
        f.Frames(1, f.kStep);
        ASSERT_TRUE(f.interstitials().readyToShow);
        EXPECT_EQ(f.Trigger(), shown) << "player level " << level;
        EXPECT_EQ(f.Events("ad_shown_interstitial").size(), static_cast<std::size_t>(shown)) << level;
    }
}

// The fixture ends 4 s after the start, so this trigger comes before the load request at 5 s and
// its placement is already stored when the answer arrives.
TEST(InterstitialsTest, ATriggerWhileNotReadyKeepsItsPlacementForTheNextAdEvents) {
    InterstitialsFixture f;
    f.interstitials().OnClick_NewMinionDiscovered();
    f.Frames(1, f.kStep);
    EXPECT_EQ(f.interstitials().Shown(), 0);
    f.Wait(6);  // the provider is asked to load 5 s after the start; its answer names the placement
    auto available = f.Events("video_ads_available");
    ASSERT_FALSE(available.empty());
    EXPECT_EQ(ProgressionFixture::Param(available.back(), "ad_type"), "interstitial");
    EXPECT_EQ(ProgressionFixture::Param(available.back(), "placement"), "new_minion_discovered");
    EXPECT_EQ(ProgressionFixture::Param(available.back(), "result"), "success");
}

TEST(InterstitialsTest, EachOutcomeReportsItsAdEvents) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> watch;
    };
    for (const Case& c : {Case{Outcome::Watched, {"watched"}}, Case{Outcome::Clicked, {"clicked"}},
                          Case{Outcome::Failed, {"fail"}}}) {
        InterstitialsFixture f;
        f.ads.SetNextInterstitial(c.outcome);
        f.interstitials().currTimer = 0;
        f.Frames(1, f.kStep);
        f.interstitials().OnClick_CloseUpgradesPanel();
        f.Frames(2, f.kStep);
        std::vector<std::string> started, watch;
        // One Take serves both event names, because a second one would find the list already
        // emptied.
        for (const auto& e : f.analytics.Take()) {
            if (e.name == "video_ads_started") started.push_back(ProgressionFixture::Param(e, "result"));
            if (e.name == "video_ads_watch") {
                watch.push_back(ProgressionFixture::Param(e, "result"));
                EXPECT_EQ(ProgressionFixture::Param(e, "placement"), "hud_close");
                EXPECT_EQ(ProgressionFixture::Param(e, "ad_type"), "interstitial");
            }
        }
        EXPECT_EQ(started, std::vector<std::string>{"start"});
        EXPECT_EQ(watch, c.watch) << platform::SimulatedAdProvider::InterstitialOutcomeName(c.outcome);
        EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 1.f) << "the game runs again once it closes";
        // The flag is stored for all three outcomes, the failed one included.
        EXPECT_EQ(f.prefs.GetInt(Ads::InterstitialsManager::kWasShownKey, 0), 1);
    }
}

// Goes through the upgrades panel's own open and close handlers instead of calling the manager, so
// the link between the two is tested too. The countdown has expired in both runs, which leaves the
// switch as the only difference.
TEST(InterstitialsTest, ClosingTheUpgradesPanelShowsOneWhenItsSwitchIsOn) {
    for (bool on : {true, false}) {
        InterstitialsFixture f;
        f.interstitials().interstitials_upgrade = on;
        f.interstitials().currTimer = 0;
        f.Frames(1, f.kStep);
        f.upgrades().OnClick_OpenUpgradesPanel();
        f.Frames(1, f.kStep);
        f.upgrades().OnClick_CloseUpgradesPanel();
        f.Frames(2, f.kStep);
        EXPECT_EQ(f.interstitials().Shown(), on ? 1 : 0) << on;
    }
}

TEST(InterstitialsTest, TheCounterStopsAtItsLimitWithTheSuccessPanelAndInterstitialsStayOff) {
    InterstitialsFixture f;
    auto& counter = f.counter();
    counter.maxAdsCount = 3;
    // Videos in quick succession: each step counts at once, so the one that reaches the limit
    // always stops the counter (an animation still running does not hold a step back).
    for (int i = 0; i < 5; ++i) counter.IncreaseCounter();
    EXPECT_EQ(counter.adsCount, 3);
    EXPECT_EQ(f.prefs.GetInt(Ads::AdsCounter::kCountKey, 0), 3);
    EXPECT_TRUE(Ads::AdsCounter::MaxReached(f.scene));
    EXPECT_TRUE(counter.successPanel->ActiveSelf());
    EXPECT_EQ(f.Events("ab_video_counter_reached_limit").size(), 1u);
    f.Wait(5);
    EXPECT_EQ(f.TextAt("Canvas/AdsCounter/Count"), "3/3") << "never past the limit";

    // The wait is over and the player level is high enough, so only the reached limit can hold the
    // ad back.
    f.interstitials().currTimer = 0;
    f.Frames(1, f.kStep);
    EXPECT_EQ(f.Trigger(), 0) << "the limit switches interstitials off";
}

TEST(InterstitialsTest, EachWatchedRewardedVideoIsOneStepOfTheCounter) {
    InterstitialsFixture f;
    for (int i = 0; i < 2; ++i) {
        f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
        f.Wait(1);
    }
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Canceled);
    f.adsManager().ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
    f.Wait(5);
    EXPECT_EQ(f.counter().adsCount, 2) << "a canceled video does not count";
    // The fixture leaves the limit alone, so the label shows 20 here.
    EXPECT_EQ(f.TextAt("Canvas/AdsCounter/Count"), "2/20");
    EXPECT_EQ(f.Events("ab_video_counter_popup").size(), 2u) << "a step cut short by the next still reports its popup";
}

// The count starts above the limit, so stepping from 5 to 6 would never equal 3. The limit has to
// be taken as reached at or above it, and the count is brought down to 3.
TEST(InterstitialsTest, AStoredCountAtTheLimitReachesItOnTheNextStep) {
    InterstitialsFixture f;
    f.counter().maxAdsCount = 3;
    f.counter().adsCount = 5;  // stored under a larger limit
    f.counter().IncreaseCounter();
    EXPECT_TRUE(Ads::AdsCounter::MaxReached(f.scene));
    EXPECT_EQ(f.counter().adsCount, 3);
}

}  // namespace

namespace {

// The values arrive as strings and take effect within the call, as no frame runs before the
// checks. The level-up switch is absent from the record and stays on.
TEST(InterstitialsTest, AConfigurationRecordSetsTheIntervalAndTheTriggersAndRestartsTheCountdown) {
    InterstitialsFixture f;
    // A countdown nearly run out shows the restart: it goes from 10 up to 200 instead of keeping
    // its remaining time.
    f.interstitials().currTimer = 10;
    ASSERT_TRUE(f.scene.Get<Config>()->ApplyDocument(
        R"({"DefaultValues": {"interstitials_frequency": "200", "interstitials_upgrade": "false"}})"));
    EXPECT_FLOAT_EQ(f.interstitials().duration, 200);
    EXPECT_FALSE(f.interstitials().interstitials_upgrade);
    EXPECT_TRUE(f.interstitials().interstitials_level_up);
    EXPECT_DOUBLE_EQ(f.interstitials().currTimer, 200) << "the countdown starts again from the new interval";
}

}  // namespace
