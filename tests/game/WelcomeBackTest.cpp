#include <gtest/gtest.h>

#include <string>

#include "TimedRewardsFixture.hpp"
#include "ads/ArrowCollect.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/RewardEffect.hpp"
#include "events/WelcomeBack.hpp"
#include "platform/MemoryPrefs.hpp"
#include "progression/OfflineProduction.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace {

TEST(WelcomeBackTest, EarningsFollowTheCapTheBonusAndTheUpgrades) {
    struct Case {
        const char* what;
        double S;
        int W, D, percent, cap;
        double expected;
    };
    const Case cases[] = {
        {"ten minutes", 100, 600, 0, 10, 1200, 100 * 600 / 10.0},
        {"an hour pays like twenty minutes", 100, 3600, 0, 10, 1200, 100 * 1200 / 10.0},
        {"half the time doubled: 12.5 % more", 100, 1200, 600, 10, 1200, 12000 * 1.125},
        {"a boost longer than the capped time: above 25 %", 100, 3600, 3600, 10, 1200, 12000 * (1 + 3.0 * 0.25)},
        {"an empty board pays nothing, bonus or not", 0, 3600, 3600, 10, 1200, 0},
        {"no time away", 100, 0, 0, 10, 1200, 0},
        {"15 % instead of 10 %", 100, 600, 0, 15, 1200, 100 * 600 / 10.0 * 1.5},
        {"a longer period raises the cap", 100, 3600, 0, 10, 3000, 100 * 3000 / 10.0},
        {"a negative time pays nothing", 100, -50, 10, 10, 1200, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WelcomeBack::OfflineEarnings(c.S, c.W, c.D, c.percent, c.cap), c.expected) << c.what;
    // The ratio is taken in single precision: 1/3 as a float, not as a double.
    const double third = static_cast<double>(1.f / 3.f);
    EXPECT_EQ(WelcomeBack::OfflineEarnings(10, 1200, 400, 10, 1200), 1200 + 1200 * third * 0.25);
}

TEST(WelcomeBackTest, BothOfflineUpgradesAtLevelZeroLeaveTheFormulaAndEachLevelPays) {
    TimedRewardsFixture f;
    auto& welcome = f.Get<WelcomeBack>();
    EXPECT_EQ(welcome.Percent(), 10);
    EXPECT_EQ(welcome.CapSeconds(), 1200);
    for (Upgrades::UpgradeBase* upgrade : f.Get<Upgrades::UpgradesManager>().Upgrades)
        if (dynamic_cast<Upgrades::OfflineProduction*>(upgrade)) upgrade->OnUpgradeBought();
    EXPECT_EQ(welcome.Percent(), 11);
    EXPECT_EQ(welcome.CapSeconds(), 1200 + 1800);
}

TEST(WelcomeBackTest, ThePanelShowsTheRealTimeAwayAndCountsToTheBaseAndThreeTimesIt) {
    TimedRewardsFixture f;
    f.Spawn(4, 0);
    f.Spawn(6, 3);
    const double S = f.ProductionPerPass();
    ASSERT_GT(S, 0);
    auto& welcome = f.Get<WelcomeBack>();
    welcome.DisplayPanel(3 * 3600 + 5, 0);
    EXPECT_TRUE(welcome.IsShown());
    EXPECT_EQ(f.TextAt("Canvas/WelcomeBackPanel/Window/TimePeriod"), "3h:00m:05s");
    EXPECT_DOUBLE_EQ(welcome.earnedCoins, S * 1200 / 10);
    f.Seconds(1.5);
    EXPECT_EQ(f.TextAt("Canvas/WelcomeBackPanel/Window/CoinsAmount"), Utilities::NiceCurrencyFormat(S * 120));
    EXPECT_EQ(f.TextAt("Canvas/WelcomeBackPanel/Window/TripleCoinsAmount"), Utilities::NiceCurrencyFormat(3 * S * 120));
}

TEST(WelcomeBackTest, CollectingPaysOnceAndTheVideoPaysThreeTimes) {
    for (bool video : {false, true}) {
        TimedRewardsFixture f;
        f.Spawn(5, 0);
        auto& welcome = f.Get<WelcomeBack>();
        welcome.DisplayPanel(600, 0);
        const double base = welcome.earnedCoins;
        ASSERT_GT(base, 0);
        f.Seconds(3.5);  // the collect button has grown in
        GameEvents::RewardEffect* effect = video ? welcome.tripleRewardEffect : welcome.rewardEffect;
        if (video) {
            welcome.OnClick_Double();
            f.Frames(1);
            ASSERT_TRUE(welcome.IsDoubledShown());
            welcome.OnClick_PlayTripleCoinEffect();
            welcome.OnClick_PlayTripleCoinEffect();
        } else {
            welcome.OnClick_PlayCoinEffect();
            welcome.OnClick_PlayCoinEffect();
            welcome.OnClick_Close();
        }
        EXPECT_FALSE(welcome.IsShown());
        EXPECT_FALSE(welcome.IsDoubledShown());
        // One coin flies with the whole amount, and nothing waits behind it.
        EXPECT_DOUBLE_EQ(effect->rewardAmount, video ? 3 * base : base) << (video ? "video" : "collect");
        EXPECT_EQ(effect->Queued(), 0u);
        const double before = f.wallet().TotalCoins;
        f.Seconds(4);  // the coin lands and the counter counts it in
        EXPECT_GE(f.wallet().TotalCoins - before, video ? 3 * base : base);
    }
}

TEST(WelcomeBackTest, TheArrowPaysTheMultiplierUnderItAtTheTap) {
    TimedRewardsFixture f;
    f.Spawn(5, 0);
    auto& welcome = f.Get<WelcomeBack>();
    welcome.arrowMultiplierEnabled = true;
    welcome.DisplayPanel(600, 0);
    const double base = welcome.earnedCoins;
    f.Seconds(1);
    ASSERT_NE(welcome.arrowCollect, nullptr);
    engine::Node* arrow = welcome.arrowCollect->rotator->rotator;  // swinging from 60 to 120
    arrow->rotation = 90;  // straight up, the middle: x4
    f.Frames(1);
    ASSERT_EQ(welcome.arrowCollect->multiplier, 4);
    EXPECT_EQ(f.TextAt("Canvas/WelcomeBackPanel/Window/ArrowScale/Multiplier"), "X4");
    welcome.OnClick_Double();
    EXPECT_EQ(f.TextAt("Canvas/WelcomeBackDoubledPanel/Window/Amount"), Utilities::NiceCurrencyFormat(base * 4));
    arrow->rotation = 65;  // swung on to x2 while the video plays
    f.Frames(2);
    ASSERT_TRUE(welcome.IsDoubledShown());
    EXPECT_DOUBLE_EQ(welcome.earnedCoins, 4 * base);
}

// The next launch on the same store and clock.
struct Relaunch {
    platform::MemoryPrefs prefs;
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};

    // Plays a board with a level-5 minion for 10 s and quits; answers its production per pass.
    double FirstSession() {
        TimedRewardsFixture f(&prefs, &clock);
        f.Spawn(5, 0);
        f.Play(10);
        const double S = f.ProductionPerPass();
        f.scene.SendApplicationQuit();
        return S;
    }
};

TEST(WelcomeBackTest, ALaunchAfterHalfAnHourOpensThePanelWithTheCappedAmountOnce) {
    Relaunch r;
    const double S = r.FirstSession();
    r.clock.AdvanceSeconds(1800);
    {
        TimedRewardsFixture f(&r.prefs, &r.clock);
        f.Play(3.5);
        EXPECT_FALSE(f.Get<WelcomeBack>().IsShown());  // the check waits 4 s
        f.Play(1);
        auto& welcome = f.Get<WelcomeBack>();
        ASSERT_TRUE(welcome.IsShown());
        EXPECT_EQ(welcome.lastAbsence, 1804);
        EXPECT_DOUBLE_EQ(welcome.earnedCoins, S * 1200 / 10);
        // No video on offer: the panel opens anyway, its watch button greyed out.
        f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Unavailable);
        f.Play(3.5);
        engine::Node* watch = f.scene.Find("Canvas/WelcomeBackPanel/Window/WatchButton");
        EXPECT_FALSE(watch->button->interactable);
        EXPECT_EQ(watch->image->sprite, "button_video_gray");
    }
    // A start right after pays nothing again: the absence was consumed.
    r.clock.AdvanceSeconds(5);
    TimedRewardsFixture again(&r.prefs, &r.clock);
    again.Play(5);
    EXPECT_FALSE(again.Get<WelcomeBack>().IsShown());
}

TEST(WelcomeBackTest, AClockMovedBackPaysNothingAndABoostDuringTheAbsenceCounts) {
    {
        Relaunch r;
        r.FirstSession();
        r.clock.AdvanceSeconds(-3600);
        TimedRewardsFixture f(&r.prefs, &r.clock);
        f.Play(5);
        EXPECT_FALSE(f.Get<WelcomeBack>().IsShown());
        EXPECT_EQ(f.Get<WelcomeBack>().lastAbsence, 0);
    }
    {
        Relaunch r;
        r.FirstSession();
        // A boost that ran 15 minutes into an absence of an hour.
        const platform::DateTime quit = r.clock.UtcNow();
        r.prefs.SetString(DoubleCoinsProduction::kKey, r.clock.ToLocal(quit.AddSeconds(900)).ToStoredText(r.clock));
        r.clock.AdvanceSeconds(3600);
        TimedRewardsFixture f(&r.prefs, &r.clock);
        f.Play(4.5);
        auto& welcome = f.Get<WelcomeBack>();
        ASSERT_TRUE(welcome.IsShown());
        EXPECT_EQ(welcome.lastDoubleSeconds, 900);
        EXPECT_EQ(f.TextAt("Canvas/WelcomeBackPanel/Window/AdBoostTime"), "0h:15m:00s");
    }
}

// A boost watched before the quit still runs at the next launch, so the production on the board
// is doubled already; the welcome back pays from the production without that x2, and pays the
// doubled hour by its bonus once (an hour of boost over 20 paid minutes: +75 %).
TEST(WelcomeBackTest, ABoostStillRunningAtLaunchIsPaidByTheBonusOnly) {
    Relaunch r;
    {
        TimedRewardsFixture f(&r.prefs, &r.clock);
        f.Spawn(5, 0);
        f.Get<DoubleCoinsProduction>().SetX2BoostLength(120);
        f.Get<DoubleCoinsProduction>().OnClick_Watch();
        f.Play(10);
        f.scene.SendApplicationQuit();
    }
    r.clock.AdvanceSeconds(3600);
    TimedRewardsFixture f(&r.prefs, &r.clock);
    f.StopBoxDrops();
    ASSERT_TRUE(f.Get<DoubleCoinsProduction>().IsActivated());
    f.Play(4.5);
    auto& welcome = f.Get<WelcomeBack>();
    ASSERT_TRUE(welcome.IsShown());
    ASSERT_EQ(welcome.lastDoubleSeconds, welcome.lastAbsence);
    double S = 0;
    for (const Minion* m : f.scene.Get<Map>()->MinionsOnMap()) {
        EXPECT_DOUBLE_EQ(m->GetProduceCoinsValue(), 2 * m->GetProduceCoinsWithoutDoubleProduction());
        S += m->GetProduceCoinsWithoutDoubleProduction();
    }
    ASSERT_GT(S, 0);
    const float ratio = static_cast<float>(*welcome.lastDoubleSeconds) / 1200.f;
    EXPECT_DOUBLE_EQ(welcome.earnedCoins, S * 120 + S * 120 * ratio * 0.25);
    EXPECT_NEAR(welcome.earnedCoins, S * 120 * 1.75, S * 0.1);
}

// The app went away while the panel of the last absence was still open: the new absence is paid
// once that panel is collected, not thrown away by the check that found the panel open.
TEST(WelcomeBackTest, AnAbsenceWhileThePanelIsOpenIsPaidAfterItCloses) {
    Relaunch r;
    const double S = r.FirstSession();
    r.clock.AdvanceSeconds(600);
    TimedRewardsFixture f(&r.prefs, &r.clock);
    f.StopBoxDrops();
    f.Play(4.5);
    auto& welcome = f.Get<WelcomeBack>();
    ASSERT_TRUE(welcome.IsShown());
    const double first = welcome.earnedCoins;
    EXPECT_DOUBLE_EQ(first, S * *welcome.lastAbsence / 10);
    f.scene.SendApplicationPause(true);
    r.clock.AdvanceSeconds(900);
    f.scene.SendApplicationPause(false);
    f.Play(6);
    ASSERT_TRUE(welcome.IsShown());  // still the first absence
    EXPECT_DOUBLE_EQ(welcome.earnedCoins, first);
    const double now = f.ProductionPerPass();
    welcome.OnClick_PlayCoinEffect();
    f.Play(1.5);
    ASSERT_TRUE(welcome.IsShown());
    // Measured when it could be paid: the 900 s away and the seconds the first panel stayed open.
    EXPECT_GE(*welcome.lastAbsence, 900);
    EXPECT_LE(*welcome.lastAbsence, 910);
    EXPECT_DOUBLE_EQ(welcome.earnedCoins, now * *welcome.lastAbsence / 10);
}

// A quit in the seconds a reward coin flies (or waits its turn) credits it with the save.
TEST(WelcomeBackTest, AQuitWhileTheCoinsFlyKeepsThemInTheSave) {
    Relaunch r;
    double stored = 0;
    {
        TimedRewardsFixture f(&r.prefs, &r.clock);
        f.Play(3);
        auto& welcome = f.Get<WelcomeBack>();
        const double before = f.wallet().TotalCoins;
        welcome.rewardEffect->PlayRewardEffect(500);
        welcome.rewardEffect->PlayRewardEffect(70);  // waits behind the first
        welcome.rewardEffect->PlayRewardEffectXCoins(4);
        f.Play(0.5);
        EXPECT_DOUBLE_EQ(welcome.rewardEffect->UnpaidCoins(), 570);
        EXPECT_EQ(welcome.rewardEffect->UnpaidGems(), 4);
        f.scene.SendApplicationQuit();
        EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, before + 570);
        EXPECT_DOUBLE_EQ(welcome.rewardEffect->UnpaidCoins(), 0);
        stored = f.wallet().TotalCoins;
    }
    TimedRewardsFixture again(&r.prefs, &r.clock);
    EXPECT_DOUBLE_EQ(again.wallet().TotalCoins, stored);

    // A pause pays at once too, and the coin landing after the return pays nothing more.
    auto& effect = *again.Get<WelcomeBack>().rewardEffect;
    again.Play(3);
    effect.PlayRewardEffect(40);
    again.scene.SendApplicationPause(true);
    again.scene.SendApplicationPause(false);
    const double paid = again.wallet().TotalCoins;
    again.Play(5);
    EXPECT_DOUBLE_EQ(again.wallet().TotalCoins - paid, 0);
    EXPECT_DOUBLE_EQ(paid, stored + 40);
}

// A game killed after an hour of play (no quit: the store keeps what the last save wrote) is
// paid only the time it was really away, not the hour it ran.
TEST(WelcomeBackTest, AGameKilledWithoutAQuitIsNotPaidTheTimeItWasPlayed) {
    Relaunch r;
    {
        TimedRewardsFixture f(&r.prefs, &r.clock);
        f.Spawn(5, 0);
        f.Play(3600);  // the autosave writes the store every 2 minutes meanwhile
    }
    r.clock.AdvanceSeconds(300);
    TimedRewardsFixture f(&r.prefs, &r.clock);
    f.Play(4.5);
    auto& welcome = f.Get<WelcomeBack>();
    ASSERT_TRUE(welcome.lastAbsence);
    EXPECT_GE(*welcome.lastAbsence, 300);
    EXPECT_LE(*welcome.lastAbsence, 320);
}

// The game goes to the background with the panel open: the base amount is credited and saved at
// once. A game killed there (the store as the pause left it, no quit) keeps it; a return leaves
// the panel open, its collect pays nothing more and its video only what the x3 adds.
TEST(WelcomeBackTest, APauseWithThePanelOpenCreditsTheBaseOnce) {
    enum class After { Kill, Collect, Video };
    for (After after : {After::Kill, After::Collect, After::Video}) {
        SCOPED_TRACE(static_cast<int>(after));
        Relaunch r;
        platform::MemoryPrefs killed;  // the store as the kill found it
        double base = 0, before = 0, stored = 0;
        {
            TimedRewardsFixture f(&r.prefs, &r.clock);
            f.StopBoxDrops();
            f.Spawn(5, 0);
            f.Play(4);
            auto& welcome = f.Get<WelcomeBack>();
            welcome.DisplayPanel(600, 0);
            base = welcome.earnedCoins;
            ASSERT_GT(base, 0);
            f.Seconds(3.5);
            before = f.wallet().TotalCoins;
            f.scene.SendApplicationPause(true);
            EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, base);
            EXPECT_TRUE(welcome.IsShown());
            stored = f.wallet().TotalCoins;
            killed = r.prefs;
            if (after == After::Kill) continue;  // no quit, no save after the pause
            f.scene.SendApplicationPause(false);
            f.scene.SendApplicationPause(true);  // and away again: nothing more
            f.scene.SendApplicationPause(false);
            EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, base);
            const double paused = f.wallet().TotalCoins;
            if (after == After::Video) {
                welcome.OnClick_Double();
                f.Frames(1);
                ASSERT_TRUE(welcome.IsDoubledShown());
                welcome.OnClick_PlayTripleCoinEffect();
            } else {
                ASSERT_TRUE(welcome.IsShown());
                welcome.OnClick_PlayCoinEffect();
            }
            EXPECT_DOUBLE_EQ(welcome.Owed(), 0);
            f.Seconds(4);  // any coin lands
            const double produced = f.ProductionPerPass() * 3;  // passes of the 4 s, at most
            const double added = f.wallet().TotalCoins - paused;
            const double expected = after == After::Video ? 2 * base : 0;
            EXPECT_GE(added, expected);
            EXPECT_LE(added, expected + produced);
            f.scene.SendApplicationQuit();
            EXPECT_LE(f.wallet().TotalCoins - paused, expected + produced) << "the quit pays nothing more";
        }
        if (after != After::Kill) continue;
        TimedRewardsFixture again(&killed, &r.clock);
        EXPECT_NEAR(again.wallet().TotalCoins, stored, 1e-9 * stored);
        again.Play(5);
        EXPECT_FALSE(again.Get<WelcomeBack>().IsShown());  // no absence since the pause
    }
}

// Quitting with the panel open pays what it offered, once: the base amount, or after a video the
// multiplied one the player watched it for.
TEST(WelcomeBackTest, AQuitWithThePanelOpenPaysWhatItOffered) {
    for (bool video : {false, true}) {
        Relaunch r;
        double paid = 0, stored = 0;
        {
            TimedRewardsFixture f(&r.prefs, &r.clock);
            f.Spawn(5, 0);
            f.Play(4);
            auto& welcome = f.Get<WelcomeBack>();
            welcome.DisplayPanel(600, 0);
            f.Seconds(3.5);
            if (video) {
                welcome.OnClick_Double();
                f.Frames(1);
                ASSERT_TRUE(welcome.IsDoubledShown());
            }
            paid = welcome.earnedCoins;
            const double before = f.wallet().TotalCoins;
            f.scene.SendApplicationQuit();
            EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, paid) << video;
            stored = f.wallet().TotalCoins;
        }
        TimedRewardsFixture again(&r.prefs, &r.clock);
        EXPECT_NEAR(again.wallet().TotalCoins, stored, 1e-9 * stored) << video;  // as the store writes it
    }
}

}  // namespace
