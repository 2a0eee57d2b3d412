#include <gtest/gtest.h>

#include <string>

#include "EventsFixture.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/ProductionFactors.hpp"
#include "events/boosters/RoundBoosterHandler.hpp"
#include "events/boosters/RoundBoosterManager.hpp"
#include "events/boosters/UnlockCellForVideo.hpp"
#include "platform/Localisation.hpp"

namespace {

using RoundBooster::BoosterType;
using RoundBooster::RoundBoosterHandler;
using RoundBooster::RoundBoosterManager;
using RoundBooster::UnlockCellForVideo;
using State = RoundBoosterManager::State;

// The simple version's game scene, its bonus-box spawner counting towards the first offer.
struct SimpleFixture : EventsFixture {
    explicit SimpleFixture(bool tablet = false) : EventsFixture("Main_SimpleVersion") {
        if (tablet) {
            display = platform::Display::Tablet();
            scene.reset();
            Boot();
        }
        Seconds(7);  // the spawner has started and taken the simple version's templates
    }
    RoundBoosterManager& manager() { return Get<RoundBoosterManager>(); }
    RoundBoosterHandler& handler() { return Get<RoundBoosterHandler>(); }
    UnlockCellForVideo& cells() { return Get<UnlockCellForVideo>(); }
    // Runs the spawner's countdown out: its opening sequence offers speed, coins, then magnet.
    void NextOffer() {
        spawner().StartTimer();
        Seconds(spawner().SimpleVersionRoundBoostersFrequency + 0.1);
        ASSERT_EQ(manager().state, State::VideoWaiting);
    }
    void Watch() {
        manager().OnClick_WatchVideo();
        Frames(2);  // the simulated video ends on the next frame
    }
    double Production() { return ProductionFactors::Of(*scene).Apply(*scene, 1, 400, 600); }
};

TEST(RoundBoosters, AnOfferLeftUntappedSlidesOutAfterTenSecondsAndTheNextCountdownStarts) {
    SimpleFixture f;
    f.NextOffer();
    EXPECT_EQ(f.manager().currentType, BoosterType::SpeedUp) << "the opening sequence starts with speed";
    EXPECT_TRUE(f.manager().IsShown());
    f.Seconds(9.8);
    EXPECT_EQ(f.manager().state, State::VideoWaiting);
    EXPECT_FALSE(f.spawner().activated);
    f.Seconds(0.4);
    EXPECT_EQ(f.manager().state, State::Disabled);
    EXPECT_FALSE(f.manager().parent->ActiveSelf());
    EXPECT_EQ(f.manager().parent->animator->lastTrigger, "SlideOut");
    EXPECT_TRUE(f.spawner().activated);
    EXPECT_NEAR(f.spawner().timer, 40, 0.3) << "the next offer comes 40 s later";
    EXPECT_EQ(f.handler().speedUpActivated, false) << "nothing was watched, nothing runs";
}

// A watched coins booster runs 45 s of real time; the next countdown starts at once, so the next
// offer comes while the booster still runs.
TEST(RoundBoosters, AWatchedVideoRunsTheBoosterAndStartsTheNextCountdownAtOnce) {
    SimpleFixture f;
    f.NextOffer();
    f.Seconds(11);  // the speed offer runs out
    f.NextOffer();
    ASSERT_EQ(f.manager().currentType, BoosterType::Coins);
    f.Watch();
    EXPECT_EQ(f.manager().state, State::Activated);
    EXPECT_FALSE(f.manager().parent->ActiveSelf());
    EXPECT_TRUE(f.handler().CoinsBoosterActivated);
    EXPECT_DOUBLE_EQ(f.Production(), 2);
    EXPECT_TRUE(f.spawner().activated);
    EXPECT_NEAR(f.spawner().timer, 40, 0.2);
    EXPECT_TRUE(f.handler().coinsTimerIndicator->ActiveSelf());

    f.Seconds(40.2);
    EXPECT_EQ(f.manager().state, State::VideoWaiting) << "the next offer, while coins still run";
    EXPECT_TRUE(f.handler().CoinsBoosterActivated);
    EXPECT_EQ(f.handler().coinsTimerText->text->text, "00:04");
    f.Seconds(5);
    EXPECT_FALSE(f.handler().CoinsBoosterActivated) << "45 s of real time";
    EXPECT_DOUBLE_EQ(f.Production(), 1);
    EXPECT_FALSE(f.handler().coinsTimerIndicator->ActiveSelf());
}

TEST(RoundBoosters, TheSpeedBoosterCountsRealTimeAtTwoAndAHalfTimesTheSpeed) {
    SimpleFixture f;
    f.NextOffer();
    f.Watch();
    EXPECT_FLOAT_EQ(f.scene->GetTime().timeScale, 2.5f);
    const double gameBefore = f.scene->GetTime().time;
    f.Seconds(10.5);
    EXPECT_NEAR(f.scene->GetTime().time - gameBefore, 26.25, 0.2) << "the game runs 2.5 times faster";
    EXPECT_NEAR(f.handler().speedUpTimer, 34.5, 0.1) << "its own countdown does not";
    EXPECT_EQ(f.handler().speedUpTimerText->text->text, "00:34");
    f.Seconds(34.7);
    EXPECT_FLOAT_EQ(f.scene->GetTime().timeScale, 1.f);
    EXPECT_FALSE(f.handler().speedUpTimerIndicator->ActiveSelf());
}

// The two coins boosters of the cards event share one countdown: the later start sets it, while
// both run it falls twice a frame, and the end of either ends both.
TEST(RoundBoosters, TheTwoCoinsBoostersShareOneCountdown) {
    SimpleFixture f;
    RoundBoosterHandler& h = f.handler();
    h.StartCoinsX2FromCardEvent();
    f.Seconds(10);
    EXPECT_NEAR(h.coinsTimer, 1190, 0.1);
    h.StartCoinsX10FromCardEvent();
    EXPECT_FLOAT_EQ(h.coinsTimer, 300) << "the later start sets the countdown";
    EXPECT_DOUBLE_EQ(f.Production(), 20);
    f.Seconds(10);
    EXPECT_NEAR(h.coinsTimer, 280, 0.1) << "both running: it falls twice as fast";
    f.Seconds(140.5);
    EXPECT_FALSE(h.CoinsBoosterActivated);
    EXPECT_FALSE(h.CoinsBoosterX10Activated);
    EXPECT_FLOAT_EQ(h.coinsTimer, 0) << "never below 0";
    EXPECT_DOUBLE_EQ(f.Production(), 1);
}

// A round coins booster watched while a card's 20-minute x2 runs neither shortens it nor ends it
// when the round booster's own 45 s are over.
TEST(RoundBoosters, ARoundCoinsBoosterLeavesALongerCardBoosterRunning) {
    SimpleFixture f;
    f.handler().StartCoinsX2FromCardEvent();
    f.NextOffer();
    f.Seconds(11);
    f.NextOffer();
    ASSERT_EQ(f.manager().currentType, BoosterType::Coins);
    f.Watch();
    EXPECT_GT(f.handler().coinsTimer, 1000);
    f.Seconds(46);
    EXPECT_EQ(f.manager().state, State::VideoWaiting) << "the offer after it";
    f.Seconds(11);
    EXPECT_TRUE(f.handler().CoinsBoosterActivated) << "the card's x2 has minutes left";
}

TEST(RoundBoosters, TheSimpleVersionsPrestigeEndsTheThreeBoostersAndWithdrawsAWaitingOffer) {
    SimpleFixture f;
    f.spawner().SimpleVersionRoundBoostersFrequency = 2;  // the three run together
    f.NextOffer();  // speed
    f.Watch();
    f.NextOffer();  // coins
    f.Watch();
    f.NextOffer();  // magnet
    f.Watch();
    ASSERT_TRUE(f.handler().magnetActivated && f.handler().CoinsBoosterActivated && f.handler().speedUpActivated);
    f.NextOffer();  // a random one, waiting
    PrestigeListeners::Of(*f.scene).Run(*f.scene, PrestigeKind::Upgrades, PrestigeMoment::RunReset);
    EXPECT_EQ(f.manager().state, State::Disabled);
    EXPECT_FALSE(f.manager().parent->ActiveSelf());
    EXPECT_FALSE(f.handler().magnetActivated);
    EXPECT_FALSE(f.handler().CoinsBoosterActivated);
    EXPECT_FALSE(f.handler().speedUpActivated);
    EXPECT_FLOAT_EQ(f.scene->GetTime().timeScale, 1.f);
    EXPECT_TRUE(f.spawner().activated) << "and counts towards the next offer";
    EXPECT_DOUBLE_EQ(f.Production(), 1);
}

// While an offer waits, its name follows the language.
TEST(RoundBoosters, TheWaitingOffersNameFollowsTheLanguage) {
    SimpleFixture f;
    platform::Localisation texts("", f.log);
    texts.LoadTable("en", R"({"SPEED X2": "SPEED X2"})", "test");
    f.services.localisation = &texts;
    f.NextOffer();
    EXPECT_EQ(f.manager().boosterNameText->text->text, "SPEED X2");
    texts.LoadTable("fr", R"({"SPEED X2": "VITESSE X2"})", "test");
    f.Frames(1);
    EXPECT_EQ(f.manager().boosterNameText->text->text, "VITESSE X2");
    f.services.localisation = nullptr;
}

// Only the speed this booster set goes back: a speed-up that took the clock over keeps it.
TEST(RoundBoosters, TheSpeedBoostersEndLeavesAnotherSpeedUpAlone) {
    SimpleFixture f;
    f.handler().StartSpeedUp();
    f.scene->GetTime().timeScale = 2;  // a speed bonus box took over the clock
    f.handler().StopSpeedUp();
    EXPECT_FLOAT_EQ(f.scene->GetTime().timeScale, 2.f);
}

TEST(RoundBoosters, TheClassicGameHasTheHandlerButNoOfferAndNoLockedCells) {
    EventsFixture f;
    EXPECT_NE(f.scene->Get<RoundBoosterHandler>(), nullptr);
    EXPECT_EQ(f.scene->Get<RoundBoosterManager>(), nullptr);
    EXPECT_EQ(f.scene->Get<UnlockCellForVideo>(), nullptr);
    for (Cell* cell : f.map().Cells) EXPECT_TRUE(cell->IsEmpty) << cell->CellIndex;
}

std::string Counters(UnlockCellForVideo& cells) {
    std::string text;
    for (engine::Node* label : cells.videosText) text += label->text->text + " ";
    return text;
}

TEST(LockedCells, EveryWatchedVideoBringsEachCellCloserUntilTheyOpenAfterOneTwoFiveAndTen) {
    SimpleFixture f;
    UnlockCellForVideo& cells = f.cells();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.map().CellAt(12 + i)->IsEmpty) << "locked at first";
    EXPECT_EQ(Counters(cells), "0/1 0/2 0/5 0/10 ");
    f.Seconds(3);
    EXPECT_FALSE(f.map().CellAt(12)->IsEmpty) << "the board's self-repair does not open a locked cell";

    f.NextOffer();
    f.Watch();  // a video for a round booster counts too
    EXPECT_TRUE(f.map().CellAt(12)->IsEmpty);
    EXPECT_FALSE(cells.lockedCells[0]->ActiveSelf());
    EXPECT_EQ(Counters(cells), "1/1 1/2 1/5 1/10 ");
    EXPECT_FALSE(f.map().CellAt(13)->IsEmpty);
    EXPECT_EQ(f.prefs.GetInt("LockedCell_1_Videos"), 1);

    // The watch button on a locked cell: its video counts once, and the panel says how far it is.
    f.Seconds(1);
    cells.OnClick_Watch(2);
    f.Frames(2);
    EXPECT_EQ(Counters(cells), "1/1 2/2 2/5 2/10 ");
    EXPECT_TRUE(f.map().CellAt(13)->IsEmpty);
    auto& panel = f.Get<VideoWatchedEffect>();
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_EQ(panel.text->text->text, "SUCCESS\n2/5");
    f.Seconds(1);
    panel.OnClick_Close();

    for (int n = 0; n < 7; ++n) cells.OnAnyVideoWatched();
    EXPECT_TRUE(f.map().CellAt(14)->IsEmpty);
    EXPECT_FALSE(f.map().CellAt(15)->IsEmpty);
    EXPECT_EQ(Counters(cells), "1/1 2/2 5/5 9/10 ");
    cells.OnAnyVideoWatched();
    EXPECT_TRUE(f.map().CellAt(15)->IsEmpty) << "the tenth video opens the last";
    f.Seconds(1);
    cells.OnClick_Watch(3);
    f.Frames(2);
    EXPECT_FALSE(panel.IsShowing()) << "an open cell has no watch button to tap";

    // The counts are stored: a new scene opens what was open.
    f.Restart();
    f.Seconds(1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.Get<UnlockCellForVideo>().IsLocked(i)) << i;
}

// A video watched before the cells are set up (the tutorial still running) adds to the stored
// counts; it never writes over them.
TEST(LockedCells, AVideoBeforeTheCellsAreSetUpAddsToTheStoredCounts) {
    EventsFixture f("Main_SimpleVersion");
    f.prefs.SetInt("LockedCell_3_Videos", 6);
    f.prefs.SetInt("TutorialStep", 3);
    f.Restart();
    auto& cells = f.Get<UnlockCellForVideo>();
    ASSERT_FALSE(cells.Initialised());
    cells.OnAnyVideoWatched();
    EXPECT_EQ(f.prefs.GetInt("LockedCell_3_Videos"), 7);
    cells.OnSimpleVersionInit();
    EXPECT_EQ(cells.videosText[3]->text->text, "7/10");
}

TEST(LockedCells, OnATabletTheFourthIsTheBoardsSpareAndNeverUnlocksHere) {
    SimpleFixture f(/*tablet=*/true);
    UnlockCellForVideo& cells = f.cells();
    EXPECT_FALSE(cells.IsLocked(3));
    EXPECT_TRUE(f.map().CellAt(15)->IsEmpty) << "the simple-version layout put the spare in play";
    EXPECT_FALSE(cells.lockedCells[3]->ActiveSelf()) << "its lock is hidden by the layout";
    for (int n = 0; n < 10; ++n) cells.OnAnyVideoWatched();
    EXPECT_EQ(cells.watchedVideos[3], 10);
    EXPECT_FALSE(cells.lockedCells[3]->ActiveSelf());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.map().CellAt(12 + i)->IsEmpty) << i;
}

// A player who already had a game before the locked cells (coins saved, a weapon discovered)
// gets them open at once; a game that starts with them keeps them locked across a restart.
TEST(LockedCells, APlayerWhoHadAGameBeforeGetsTheCellsOpen) {
    for (bool hadGame : {true, false}) {
        EventsFixture f("Main_SimpleVersion");
        f.scene->SendApplicationQuit();
        f.scene.reset();
        if (hadGame) {
            f.prefs.DeleteAll();
            f.prefs.SetString("TotalCoins", "100");
            f.prefs.SetInt("LastUnlockedMinion", 6);
        }
        f.Boot();
        f.Seconds(1);
        auto& cells = f.Get<UnlockCellForVideo>();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cells.IsLocked(i), !hadGame) << i << " had a game " << hadGame;
        EXPECT_EQ(f.prefs.GetInt("UnlockCellsEnable", 0), hadGame ? 0 : 1);
    }
}

}  // namespace
