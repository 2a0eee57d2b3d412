/*
 * Plays the booted game scene through its board extras: the golden finger trial and its
 * demonstration, the hint finger, tap bursts, the what's-new button, clouds, event icons and the
 * quit panel. The tests step frames, move a settable clock and swap or copy the stored prefs to
 * imitate restarts and kills, then read the components' state. Scene time and clock time are
 * separate, so a test of something that must outlast the process has to move both. The quit test
 * builds a whole game instead of the fixture's scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.hpp"
#include "core/Clicker.hpp"
#include "core/UIManager.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "events/TimedCrate.hpp"
#include "events/board/CloudsManager.hpp"
#include "events/board/FingerHelper.hpp"
#include "events/board/GoldenFinger.hpp"
#include "events/board/QuitBackButton.hpp"
#include "events/board/ScreenTap.hpp"
#include "events/board/StickyFingerAnimations.hpp"
#include "events/board/WhatsNew.hpp"
#include "platform/SettableClock.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradesManager.hpp"
#include "scenes/SceneCatalog.hpp"

namespace {

struct BoardFeaturesTest : SaveFixture, ::testing::Test {
    platform::SettableClock clock;

    BoardFeaturesTest() { services.clock = &clock; }

    GoldenFinger& Golden() const { return *scene->Get<GoldenFinger>(); }
    FingerHelper& Hint() const { return *scene->Get<FingerHelper>(); }
    // Runs the frames first and then moves the clock by the same amount, since stepping the scene
    // leaves the settable clock where it is. Seconds alone is enough where only scene time
    // matters.
    void Play(double seconds) {
        Seconds(seconds);
        clock.AdvanceSeconds(seconds);
    }
    void StartTrial() {
        Boot();
        Play(4);
        Golden().OnClick_TryForFree();
        // A failed ASSERT in a helper returns from the helper only, so the calling test would
        // still run on.
        ASSERT_TRUE(Golden().forFreeActivated);
    }
    std::string TimerText() const { return Golden().TimerText->text->text; }
    // The app goes to the background, stays there `seconds`, and its process dies meanwhile.
    void AwayAndKilled(double seconds) {
        scene->SendApplicationPause(true);
        clock.AdvanceSeconds(seconds);
        // The pause is the game's last chance to write. The prefs are copied before the scene is
        // destroyed and put back afterwards, so anything written during its destruction is lost,
        // as it would be in a kill.
        platform::MemoryPrefs written = prefs;
        scene.reset();
        prefs = written;
        Boot();
        Frames(2);
    }
};

TEST_F(BoardFeaturesTest, TheTrialLastsAcrossAPauseAndAKillWithTimeLeftAndEndsIfItRanOutMeanwhile) {
    StartTrial();
    Play(60);
    EXPECT_EQ(TimerText(), "04:00");
    AwayAndKilled(100);
    ASSERT_TRUE(Golden().forFreeActivated);
    // After 60 s the timer shows 04:00, which is 240 s; 100 s away leaves 140, or 02:20. The
    // tolerance covers the few frames run after the restart.
    EXPECT_NEAR(Golden().timer, 140, 1.1);
    EXPECT_EQ(TimerText(), "02:20");
    EXPECT_TRUE(Golden().GoldenFingerOnClicker->ActiveSelf());

    AwayAndKilled(600);  // the rest of the trial runs out while the game is away
    EXPECT_FALSE(Golden().forFreeActivated);
    EXPECT_FALSE(Golden().TimerText->ActiveSelf());
}

TEST_F(BoardFeaturesTest, TheTrialEndsWithItsPanelAndTapsTheDropSliderWhileItRuns) {
    StartTrial();
    Clicker& clicker = *scene->Get<Clicker>();
    clicker.StartTimer();
    Frames(1);
    const float before = clicker._currTimer;
    Seconds(0.5);
    // Half a second of its own time and one tap of a tenth of the interval.
    EXPECT_NEAR(before - clicker._currTimer, 0.5f + clicker._destinationSeconds * GoldenFinger::kTapShare, 0.05f);
    Play(300);
    EXPECT_FALSE(Golden().forFreeActivated);
    EXPECT_TRUE(Golden().EndPanel->ActiveSelf());
    // With the stored end time gone, a later start finds no trial to resume.
    EXPECT_FALSE(prefs.HasKey(GoldenFinger::kTimeToEndKey));
}

TEST_F(BoardFeaturesTest, TheDemonstrationTapsTenTimesFillsTheSliderDropsAndStartsOverWhileShown) {
    Boot();
    Frames(2);
    Golden().GiveGoldenFingerForFreeWithDelay();  // the start panel shows
    auto& demo = *Golden().StartPanel->Find("Window/Demo")->GetComponent<StickyFingerAnimations>();
    const auto fill = [&] { return demo.ClickerImg->image->fillAmount; };
    // Steps of 0.01 s keep the checks close to the moments they aim at: 0.9 s is just before the
    // first tap and 1.02 s just after it.
    Seconds(0.9, 0.01);
    EXPECT_FALSE(demo.TapGO->ActiveSelf());  // the first second is still
    Seconds(0.12, 0.01);
    EXPECT_TRUE(demo.TapGO->ActiveSelf());
    EXPECT_EQ(demo.TimerText->text->text, "10");
    // The first tap shows 10 and each later one counts down by 1, so ten more reach 0. Each of the
    // eleven adds a tenth to the fill, which ends at 1.1 and is not held at 1.
    Seconds(10 * StickyFingerAnimations::kTapSeconds, 0.01);  // the eleventh tap, at 0
    EXPECT_EQ(demo.TimerText->text->text, "0");
    EXPECT_NEAR(fill(), 1.1f, 0.01f);
    Seconds(StickyFingerAnimations::kTapSeconds, 0.01);  // the box drops
    EXPECT_EQ(fill(), 0);
    EXPECT_FALSE(demo.TapGO->ActiveSelf());
    Seconds(StickyFingerAnimations::kRestSeconds + StickyFingerAnimations::kFirstWait + 0.05, 0.01);
    EXPECT_EQ(demo.TimerText->text->text, "10");  // and again
    // Hidden in the middle of a run and shown again, the demonstration must begin afresh and not
    // go on from the old count.
    Golden().StartPanel->SetActive(false);
    Seconds(0.5, 0.01);
    Golden().GiveGoldenFingerForFreeWithDelay();
    Frames(1);
    EXPECT_EQ(demo.TimerText->text->text, "");  // shown again: from the first wait
}

TEST_F(BoardFeaturesTest, TheBoxIsOfferedOnceAfterFiveMinutesToAPlayerWhoBoughtNoUpgrade) {
    for (bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "an upgrade bought" : "no upgrade bought");
        // Without this the second round would inherit the offer already made in the first, and no
        // box would prove nothing about the upgrade.
        prefs.DeleteAll();
        Boot();
        Play(3);
        scene->Get<Clicker>()->StopTimer();  // the drops would fill the board: the box waits for a cell
        if (bought) scene->Get<Upgrades::UpgradesManager>()->Upgrades.at(0)->CurrentLevel = 1;
        // With the 3 s already played, this stops 5 s short of the offer; the 6 s that follow pass
        // it by 1 s.
        Play(GoldenFinger::kOfferAfterSeconds - 8);
        EXPECT_FALSE(Golden().BoxOnBoard());
        Play(6);
        EXPECT_EQ(Golden().BoxOnBoard(), !bought);
        if (bought) continue;
        CratesOfKind(*scene, GoldenFinger::kBoxKind).front()->OnClick_Unbox();
        Frames(1);
        EXPECT_TRUE(Golden().StartPanel->ActiveSelf());
        EXPECT_TRUE(Golden().Offered());
        // The offer has to be remembered in the stored prefs, since the restarted scene waits past
        // the full time again and must show no box.
        Restart();
        Play(3);
        scene->Get<Clicker>()->StopTimer();
        Play(GoldenFinger::kOfferAfterSeconds + 10);
        EXPECT_FALSE(Golden().BoxOnBoard());  // once
    }
}

TEST_F(BoardFeaturesTest, TheHintFingerShowsAfterFiveIdleSecondsAndHidesWhenAnyConditionFails) {
    Boot();
    Frames(2);
    Seconds(4.9);
    EXPECT_FALSE(Hint().Shown());
    Seconds(0.2);
    EXPECT_TRUE(Hint().Shown());

    engine::Node* settings = scene->Find("Canvas/SettingsPanel");
    // Each entry breaks one condition and then restores it. The finger must hide within two frames
    // and return after another five idle seconds. The key press has nothing to restore, as idle
    // time alone brings the finger back.
    const struct {
        const char* what;
        std::function<void()> fail, mend;
    } conditions[] = {
        {"a panel opens", [&] { settings->SetActive(true); }, [&] { settings->SetActive(false); }},
        {"a weapon above level index 8", [&] { Minions().LastUnlockedMinion = 9; },
         [&] { Minions().LastUnlockedMinion = 0; }},
        {"a golden finger trial", [&] { Golden().OnClick_TryForFree(); }, [&] { Golden().OnClick_EndGoldenFinger(); }},
        {"a key or a touch", [&] { scene->Events().KeyDown(engine::Key::Any); }, [] {}},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.what);
        c.fail();
        Frames(2);
        EXPECT_FALSE(Hint().Shown());
        c.mend();
        Seconds(5.2);
        EXPECT_TRUE(Hint().Shown());
    }
}

TEST_F(BoardFeaturesTest, TheTapEffectReusesItsTenCopiesAndMakesOneMoreOnlyWhenAllShow) {
    Boot();
    Frames(2);
    ScreenTap& tap = *scene->Get<ScreenTap>();
    ASSERT_EQ(tap.objects.size(), 10u);
    for (int i = 0; i < 30; ++i) {  // taps 0.25 s apart: each copy is back in the pool before the next
        scene->Events().PointerDown(0, {100.f + i, 200});
        Frames(1);
        scene->Events().PointerUp(0, {100.f + i, 200});
        Frames(9);
    }
    EXPECT_EQ(tap.objects.size(), 10u);
    EXPECT_EQ(tap.ShowingCount(), 0);
    // Each finger gets a frame of 0.01 s, so all eleven taps fall within 0.11 s, while the earlier
    // bursts still show. With the ten copies in use, the last tap needs an eleventh.
    for (int finger = 0; finger < 11; ++finger) {  // eleven taps within 0.15 s
        scene->Events().PointerDown(finger, {50.f * finger, 300});
        Frames(1, 0.01);
    }
    EXPECT_EQ(tap.objects.size(), 11u);

    // A game stopped right after a tap still takes its burst away.
    Frames(20);
    scene->Events().PointerDown(0, {300, 300});
    Frames(1);
    ASSERT_EQ(tap.ShowingCount(), 1);
    // With scaled time at a standstill, the burst can only end if it is timed by something other
    // than scaled time.
    scene->GetTime().timeScale = 0;
    Frames(10);
    EXPECT_EQ(tap.ShowingCount(), 0);
    scene->GetTime().timeScale = 1;
}

TEST_F(BoardFeaturesTest, WhatsNewCountsAsSeenForAFreshPlayerAndOffersItsButtonToAnOldOne) {
    const struct {
        const char* who;
        const char* coins;  // stored before the start; none for a fresh player
        const char* lastVersion;
        bool button;
    } players[] = {
        {"a fresh player", nullptr, nullptr, false},
        {"a player of an earlier version", "5000", "1.0", true},
        {"a player who has seen this version", "5000", "1.1", false},
    };
    for (const auto& p : players) {
        SCOPED_TRACE(p.who);
        prefs.DeleteAll();
        if (p.coins) {
            prefs.SetString("TotalCoins", p.coins);
            prefs.SetInt("PrefsSaveExist", 1);
        }
        if (p.lastVersion) prefs.SetString(WhatsNew::kLastVersionKey, p.lastVersion);
        Boot();
        WhatsNew& news = *scene->Get<WhatsNew>();
        Seconds(1.5);
        EXPECT_FALSE(news.buttonInSettings->ActiveSelf());  // not before 2 s
        Seconds(1);
        EXPECT_EQ(news.buttonInSettings->ActiveSelf(), p.button);
        EXPECT_FALSE(news.panel->ActiveSelf());  // never over the game by itself
        // A fresh player has the current version stored as seen without opening anything, so these
        // notes are not offered to them later as news.
        if (!p.coins) {
            EXPECT_EQ(prefs.GetString(WhatsNew::kLastVersionKey), news.versionText);
        }
        if (!p.button) continue;
        news.Open();
        EXPECT_EQ(prefs.GetInt(WhatsNew::kAllowInSettingsKey), 1);
        EXPECT_EQ(prefs.GetString(WhatsNew::kLastVersionKey), news.versionText);
        // Open has stored the current version as seen, which by itself would hide the button, as
        // for the third player. The setting it wrote alongside is what keeps the button after a
        // restart.
        Restart();
        Seconds(2.5);
        EXPECT_TRUE(scene->Get<WhatsNew>()->buttonInSettings->ActiveSelf());  // stays once opened
    }
}

TEST_F(BoardFeaturesTest, CloudsDriftLeftAFewAtATimeAndStayAwayWithReducedMotion) {
    Boot();
    Frames(1);
    CloudsManager& clouds = *scene->Get<CloudsManager>();
    Seconds(2.9);
    EXPECT_EQ(clouds.CloudCount(), 0);  // the first after one period
    Seconds(0.2);
    ASSERT_EQ(clouds.CloudCount(), 1);
    engine::Node* cloud = clouds.layer->Children().front().get();
    const float x = cloud->anchoredPosition.x;
    Seconds(5);
    // The allowance of one step is there because a cloud's position may lag the ideal one by up to
    // that much.
    EXPECT_NEAR(cloud->anchoredPosition.x, x - 5 * CloudsManager::kSpeed, CloudsManager::kStepUnits);
    Seconds(30);
    EXPECT_EQ(clouds.CloudCount(), CloudsManager::kMostClouds);
    Seconds(120);  // every cloud has crossed and gone; new ones keep coming
    EXPECT_LE(clouds.CloudCount(), CloudsManager::kMostClouds);
    EXPECT_LE(clouds.layer->Children().size(), static_cast<std::size_t>(CloudsManager::kMostClouds) + 1);

    scene->reducedMotion = true;
    // Clouds already on their way must go too, not only new ones stop coming.
    Seconds(10);
    EXPECT_EQ(clouds.CloudCount(), 0);
}

TEST_F(BoardFeaturesTest, TheShownEventIconsTakeTheFirstPlacesInTheirOrder) {
    Boot();
    Frames(2);
    engine::Node* doubled = scene->Find("Canvas/DoubleProductionButton");
    engine::Node* coins = scene->Find("Canvas/FreeCoinsButton");
    ASSERT_TRUE(doubled && coins);
    const float first = doubled->anchoredPosition.x, second = coins->anchoredPosition.x;
    ASSERT_LT(first, second);
    const bool doubledWasShown = doubled->ActiveSelf();
    doubled->SetActive(false);
    coins->SetActive(true);
    // The places are given out during a frame, so each change of visibility needs one before the
    // positions are read.
    Frames(1);
    EXPECT_EQ(coins->anchoredPosition.x, first);  // no gap where the hidden one stood
    doubled->SetActive(true);
    Frames(1);
    EXPECT_EQ(doubled->anchoredPosition.x, first);
    EXPECT_EQ(coins->anchoredPosition.x, second);
    doubled->SetActive(doubledWasShown);
}

// The quit panel needs the game around its scene: the quit is the host's.
TEST_F(BoardFeaturesTest, TheBackKeyOpensTheQuitPanelWhichSavesBeforeItQuitsAndAsksWhenTheSaveFails) {
    // A store whose writing can be made to fail at will. While fail is set, Save returns false
    // without reaching the base class, and SavingFailed reports the same state to whoever asks.
    struct FailingPrefs : platform::MemoryPrefs {
        bool fail = false;
        bool Save() override { return !fail && MemoryPrefs::Save(); }
        bool SavingFailed() const override { return fail; }
    };
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "the store fails" : "the store writes");
        FailingPrefs store;
        services.prefs = &store;
        engine::Game game(services, scenes::SceneNames(), scenes::BuildScene, 3);
        game.Start(1);
        for (int i = 0; i < 200; ++i) game.Tick(kFrame);  // past the first seconds of placing the board
        engine::Scene& s = *game.CurrentScene();
        auto& quit = *s.Get<QuitBackButton>();
        s.Get<GameManager>()->AddCoins(777);
        s.Events().KeyDown(engine::Key::Back);
        game.Tick(kFrame);
        ASSERT_TRUE(quit.Open());
        // Set only now, after the start and the opening of the panel, so that the save made by the
        // quit is the one that fails.
        store.fail = failing;
        quit.OnClick_Quit();
        EXPECT_EQ(game.QuitRequested(), !failing);
        EXPECT_EQ(quit.AskingToQuitUnsaved(), failing);
        if (!failing) {
            EXPECT_EQ(store.GetString("TotalCoins"), "777");  // written before the quit
            continue;
        }
        // The first click only raised the question, because the save failed; the second goes
        // through without a successful save.
        quit.OnClick_Quit();  // the player agrees to lose the unsaved play
        EXPECT_TRUE(game.QuitRequested());
    }
    // The store of each round is gone by now, so the services must point back to the fixture's own
    // prefs.
    services.prefs = &prefs;
}

}  // namespace
