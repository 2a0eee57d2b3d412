/*
 * Exercises the ticket economy of the running game scene: the timed claim, tickets for videos, and
 * the boosters that tickets pay for. The tests call the same handlers the buttons use, let time
 * pass, then read the balance, timers and panels. Tickets on show reach the balance through
 * "Nice!" or when the scene ends. Seconds and Frames step the game, while clock.AdvanceSeconds
 * jumps the wall clock alone and needs a frame or two before components notice. Restart and a
 * scene reset replace the components, so references must be fetched again afterwards.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EventsFixture.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "progression/BetterBoxes.hpp"

namespace {

TEST(Tickets, BalanceAndClaimLockSurviveARestart) {
    EventsFixture f;
    f.Get<Tickets::Timer>().OnClick_Claim();
    f.Get<Tickets::ClaimTicketsEffect>().OnClick_Nice();
    // The claim only puts its tickets on show; the tap on "Nice!" and these seconds bring them
    // into the balance.
    f.Seconds(3);
    EXPECT_EQ(f.tickets().GetTicketsCount(), 5);
    f.Get<Tickets::Timer>().OnClick_Claim();  // locked: nothing more
    f.Seconds(3);
    EXPECT_EQ(f.tickets().GetTicketsCount(), 5);

    f.Restart();
    EXPECT_EQ(f.tickets().GetTicketsCount(), 5);
    EXPECT_TRUE(f.Get<Tickets::Timer>().IsActivated());
    EXPECT_FALSE(f.tickets().exclamation->ActiveSelf());  // a locked claim does not call for a tap
    // The claim lock lasts twelve hours of wall clock, so this jump ends it without playing any
    // frames in between.
    f.clock.AdvanceSeconds(12 * 3600);
    f.Frames(2);
    EXPECT_FALSE(f.Get<Tickets::Timer>().IsActivated());
    EXPECT_TRUE(f.tickets().exclamation->ActiveSelf());
}

// A player past the tickets' level finds their button after a restart, and its claim timer says
// hours and minutes in the room of the button, minutes and seconds in the last hour.
TEST(Tickets, TheButtonIsBackAfterARestartWithAShortClaimTimer) {
    EventsFixture f;
    f.Seconds(3);
    // Set before the restart, because the button's visibility is checked on a fresh start that has
    // to read this level back.
    f.Get<MinionsManager>().LastUnlockedMinion = 12;
    f.Get<Tickets::Timer>().OnClick_Claim();
    f.Restart();
    f.Frames(2);
    EXPECT_EQ(f.Get<MinionsManager>().LastUnlockedMinion, 12);
    ASSERT_TRUE(f.tickets().ticketsButton->ActiveSelf());
    auto& timer = f.Get<Tickets::Timer>();
    // A few frames have already come off the twelve hours, and the rest is cut down to whole
    // minutes.
    EXPECT_EQ(timer.nextTicketIn->text->text, "11h:59m");
    EXPECT_EQ(timer.timerText->text->text.substr(0, 8), "11h:59m:");
    // Of 11:59:59 and a fraction, 11:58:30 goes by, which leaves just under 1:30 and so shows as
    // 1:29.
    f.clock.AdvanceSeconds(11 * 3600 + 58 * 60 + 30);
    f.Frames(1);
    EXPECT_EQ(timer.nextTicketIn->text->text, "1:29");
}

// Tickets on show are not lost: a second gift joins the first, and leaving the game or the
// scene before "Nice!" puts them into the balance.
TEST(Tickets, TicketsOnShowJoinAndGoIntoTheBalanceWhenTheSceneEnds) {
    for (bool quit : {true, false}) {
        EventsFixture f;
        f.Seconds(1);
        f.Get<Tickets::Timer>().OnClick_Claim();
        f.Get<Tickets::TicketForVideo>().OnClick_Watch();
        f.Frames(3);
        auto& effect = f.Get<Tickets::ClaimTicketsEffect>();
        // Five tickets from the claim and one from the video share a single panel.
        EXPECT_EQ(effect.ticketsToAdd, 6) << quit;
        EXPECT_EQ(effect.ticketsCountText->text->text, "+6");
        if (quit) {
            f.Restart();
        } else {
            // From here on the effect reference dangles, so the check below goes through the
            // fixture to the new scene.
            f.scene.reset();  // another scene replaces this one
            f.Boot();
        }
        EXPECT_EQ(f.tickets().GetTicketsCount(), 6) << quit;
    }
    EventsFixture f;
    auto& effect = f.Get<Tickets::ClaimTicketsEffect>();
    effect.Activate(5);
    effect.OnClick_Nice();
    f.Seconds(0.2);
    // The first five are already taken, so the panel has to stay up for this one ticket alone; the
    // second tap makes the balance 5 + 1 = 6.
    effect.Activate(1);  // while the panel closes after the first tap
    f.Seconds(3);
    EXPECT_TRUE(effect.IsShown());
    effect.OnClick_Nice();
    f.Seconds(3);
    EXPECT_EQ(f.tickets().GetTicketsCount(), 6);
    EXPECT_FALSE(effect.IsShown());
}

TEST(Tickets, ASpendAboveTheBalanceFailsAndExactlyThePriceBuys) {
    EventsFixture f;
    f.tickets().AddTickets(std::numeric_limits<int>::max());
    f.tickets().AddTickets(5);  // the balance does not wrap
    EXPECT_EQ(f.tickets().GetTicketsCount(), std::numeric_limits<int>::max());
    f.tickets().AddTickets(-std::numeric_limits<int>::max());
    EXPECT_EQ(f.tickets().GetTicketsCount(), 0);

    f.tickets().AddTickets(1);
    EXPECT_FALSE(f.tickets().DecreaseTicketsCount(2));
    // A negative price is refused as well; subtracting it would raise the balance from 1 to 4.
    EXPECT_FALSE(f.tickets().DecreaseTicketsCount(-3));
    EXPECT_EQ(f.tickets().GetTicketsCount(), 1);

    f.Get<Tickets::BoostedProduction>().OnClick_Activate();  // costs 1
    EXPECT_TRUE(f.Get<Tickets::BoostedProduction>().isActivated);
    EXPECT_EQ(f.tickets().GetTicketsCount(), 0);
    f.Seconds(100);
    f.Get<Tickets::BoostedProduction>().OnClick_Activate();  // nothing left to pay with
    // One purchase gives 300 seconds and 100 have passed; the refused tap neither extends nor
    // restarts them.
    EXPECT_NEAR(f.Get<Tickets::BoostedProduction>().SecondsLeft(), 200, 0.1);
    EXPECT_EQ(f.prefs.GetInt("TicketsCount"), 0);
    f.tickets().AddTickets(1);
    f.Get<Tickets::BoostedProduction>().OnClick_Activate();  // a second purchase adds its time
    // 200 seconds left plus 300 bought.
    EXPECT_NEAR(f.Get<Tickets::BoostedProduction>().SecondsLeft(), 500, 0.1);
    f.Seconds(501);
    EXPECT_FALSE(f.Get<Tickets::BoostedProduction>().isActivated);

    f.tickets().AddTickets(1);
    f.tickets().OnClick_OpenPanel();
    ASSERT_NE(f.magnet().buyButton, nullptr);
    EXPECT_TRUE(f.magnet().buyButton->button->interactable);
    f.magnet().OnClick_Activate();
    EXPECT_TRUE(f.magnet().IsActivated());
    EXPECT_EQ(f.tickets().GetTicketsCount(), 0);
    f.Frames(1);
    ASSERT_NE(f.magnet().eventTimer, nullptr);
    EXPECT_TRUE(f.magnet().eventTimer->ActiveInHierarchy());  // the classic game shows its time too
    // One frame has come off the 300 seconds, and the display rounds down.
    EXPECT_EQ(f.magnet().eventTimer->text->text, "04:59");
}

TEST(Tickets, TheFifthVideoLocksTicketVideosForThreeHoursAcrossARestart) {
    EventsFixture f;
    auto& video = f.Get<Tickets::TicketForVideo>();
    f.Seconds(1);
    for (int i = 0; i < 5; ++i) {
        video.OnClick_Watch();
        // The simulated video needs a few frames to finish and hand over its ticket.
        f.Frames(3);
        f.Get<Tickets::ClaimTicketsEffect>().OnClick_Nice();
        f.Seconds(2);
    }
    EXPECT_EQ(f.tickets().GetTicketsCount(), 5);
    EXPECT_EQ(video.availableTickets, 0);
    // A sixth tap must not start a video, so no panel appears.
    video.OnClick_Watch();
    f.Frames(3);
    EXPECT_FALSE(f.Get<Tickets::ClaimTicketsEffect>().IsShown());

    f.Restart();
    f.Seconds(1);
    // Fetched anew, since the video reference above belongs to the scene before the restart.
    EXPECT_EQ(f.Get<Tickets::TicketForVideo>().availableTickets, 0);
    f.clock.AdvanceSeconds(3 * 3600);
    f.Frames(2);
    EXPECT_EQ(f.Get<Tickets::TicketForVideo>().availableTickets, 5);

    // Two videos, then a restart: the lock is not stored yet, so the start offers five again.
    for (int i = 0; i < 2; ++i) {
        f.Get<Tickets::TicketForVideo>().OnClick_Watch();
        f.Frames(3);
        f.Get<Tickets::ClaimTicketsEffect>().OnClick_Nice();
        f.Seconds(2);
    }
    f.Restart();
    f.Seconds(1);
    EXPECT_EQ(f.Get<Tickets::TicketForVideo>().availableTickets, 5);
    // Five from the first round and two from the second; only the count of videos starts over, not
    // the balance.
    EXPECT_EQ(f.tickets().GetTicketsCount(), 7);
}

TEST(Tickets, MagnetBoughtWhileRunningAddsItsDurationAndSurvivesARestart) {
    EventsFixture f;
    f.tickets().AddTickets(3);
    f.magnet().OnClick_Activate();
    f.Seconds(10);
    f.magnet().OnClick_Activate();
    // 300 bought, 10 played, 300 added: 590.
    EXPECT_NEAR(f.magnet().timer, 590, 0.5);
    f.Get<Tickets::FasterWeaponDrop>().OnClick_Activate();
    f.Restart();
    EXPECT_TRUE(f.magnet().IsActivated());
    EXPECT_NEAR(f.magnet().timer, 590, 0.5);
    EXPECT_TRUE(f.Get<Tickets::FasterWeaponDrop>().IsActivated());
    // Two magnets and one faster drop used up the three tickets.
    EXPECT_EQ(f.tickets().GetTicketsCount(), 0);

    // Another scene (the NFT layer, the simple version) and back: the boosters keep their time.
    f.Seconds(10);
    f.scene.reset();
    f.Boot();
    EXPECT_NEAR(f.magnet().timer, 580, 0.5);
    EXPECT_NEAR(f.Get<Tickets::FasterWeaponDrop>().timer, 290, 0.5);
}

TEST(Tickets, BoosterTimersRunAtTheSameRealRateUnderADoubledSpeed) {
    // At double speed a timer fed with scaled time would lose 20 seconds and stand at 80, not 90.
    for (float scale : {1.f, 2.f}) {
        EventsFixture f;
        f.magnet().StartEffect(100);
        f.Get<Tickets::FasterWeaponDrop>().StartEffect(100);
        f.scene->GetTime().timeScale = scale;
        f.Seconds(10);
        EXPECT_NEAR(f.magnet().timer, 90, 0.1) << scale;
        EXPECT_NEAR(f.Get<Tickets::FasterWeaponDrop>().timer, 90, 0.1) << scale;
    }
}

TEST(Tickets, MagnetMergesAPairAndLeavesTheTopLevelPairAlone) {
    EventsFixture f;
    // The first argument is the cell and the second the level, so this is a pair of level 2 in
    // cells 0 and 5.
    f.Spawn(0, 2);
    f.Spawn(5, 2);
    f.magnet().StartEffect(60);
    f.Seconds(5);
    auto minions = f.map().MinionsOnMap();
    ASSERT_EQ(minions.size(), 1u);
    EXPECT_EQ(minions[0]->Index, 3);
    // The merged minion must be free for the player's hand again once the magnet is done with it.
    EXPECT_TRUE(minions[0]->CanDrag);

    auto* boxes = f.magnet().betterBoxes;
    ASSERT_NE(boxes, nullptr);
    // The highest Index is one below MaxLevel.
    const int top = boxes->MaxLevel - 1;
    f.Spawn(2, top);
    f.Spawn(3, top);
    f.Seconds(3);
    int atTop = 0;
    // The level 3 minion from the first merge is still on the map, so only those of the top level
    // are counted.
    for (Minion* m : f.map().MinionsOnMap())
        if (m->Index == top) {
            ++atTop;
            EXPECT_TRUE(m->CanDrag);
        }
    EXPECT_EQ(atTop, 2);
    // The log line shows that the magnet did try this pair and was refused, rather than never
    // reaching it.
    EXPECT_TRUE(f.log.Contains("can't merge max minions"));
}

}  // namespace
