/*
 * Follows the card event from the box on the board to the bonus of the confirmed card. A box comes
 * from a discovery, from the 24-hour check or from an event that was left unfinished; opening it
 * shows six shuffled cards, one pick reveals them all, and the confirm button applies the bonus.
 * What must outlive a restart is kept in the prefs, which the tests read or write around Restart.
 * The order open, pick, wait for the reveal, confirm has to be kept, since a confirm before the
 * reveal has ended does nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EventsFixture.hpp"
#include "ads/VideoButtonsState.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Minion.hpp"
#include "events/EventsUi.hpp"
#include "events/boosters/RoundBoosterHandler.hpp"
#include "events/cards/CardsEventManager.hpp"
#include "minigames/ThrowingKnifes.hpp"
#include "progression/UpgradePrestige.hpp"

namespace {

using CardsEvent::CardsEventManager;

struct CardsFixture : EventsFixture {
    // The scene runs for a second first, so the test bodies start on a game that has settled.
    explicit CardsFixture(std::string name = "Main") : EventsFixture(std::move(name)) { Seconds(1); }
    CardsEventManager& cards() { return Get<CardsEventManager>(); }
    void Discover(int level) { Discoveries::Of(*scene).Run(*scene, level); }
    // Opens the box on the board and picks the card that shows `face` (the shuffle is known once
    // the panel is open), then lets the reveal run.
    void PickFace(const std::string& face) {
        // Spawns only when no box is there, so a test that already has one opens that box and not
        // a second.
        if (!cards().BoxOnBoard()) cards().SpawnCardBox();
        // A fatal check here ends only PickFace; the calling test goes on with its next line.
        ASSERT_NE(cards().BoxOnBoard(), nullptr);
        cards().BoxOnBoard()->OnClick_Open();
        Frames(1);
        const auto& order = cards().cardSprites;
        const auto at = std::find(order.begin(), order.end(), face);
        ASSERT_NE(at, order.end()) << face;
        // The place of a face in the shuffled cardSprites is also the index of the card that
        // carries it.
        cards().OnClick_Card(static_cast<int>(at - order.begin()));
        // Outlasts the reveal, so callers may confirm straight after PickFace returns.
        Seconds(4.5);
        ASSERT_TRUE(cards().Revealed());
    }
    int MinionsOnBoard() {
        int n = 0;
        for (Cell* cell : map().Cells) n += static_cast<int>(cell->Minions().size());
        return n;
    }
};

TEST(CardsEvent, TheFirstBoxComesAtLevelSevenOnlyBeforeAnyUpgradePrestige) {
    struct Case {
        int level;
        int prestiges;
        bool box;
    };
    // Levels 6 and 8 fence in level 7, and the last case changes only the prestige count. Each
    // case has its own fixture, so no box or stored count carries over.
    for (const Case c : {Case{7, 0, true}, Case{6, 0, false}, Case{8, 0, false}, Case{7, 1, false}}) {
        CardsFixture f;
        // Has to be stored before the discovery, which decides about the box.
        f.prefs.SetInt("UpgradePrestigesCounter", c.prestiges);
        f.Discover(c.level);
        EXPECT_EQ(f.cards().BoxOnBoard() != nullptr, c.box) << "level " << c.level << " prestiges " << c.prestiges;
    }
}

// Later boxes come 24 hours after the last opening, checked when the game starts and when it
// comes back from the background; before any opening no box comes by time.
TEST(CardsEvent, LaterBoxesCome24HoursAfterAnOpeningAtStartAndOnResume) {
    CardsFixture f;
    f.Restart();
    f.Seconds(3);
    EXPECT_EQ(f.cards().BoxOnBoard(), nullptr) << "no event yet, no box";

    // This opening starts the 24 hours that the rest of the test measures.
    f.PickFace("card x2");
    f.cards().OnClick_Nice();
    EXPECT_EQ(f.prefs.GetInt("CardEventsCount"), 1);
    f.clock.AdvanceSeconds(23 * 3600);
    f.Restart();
    f.Seconds(3);
    EXPECT_EQ(f.cards().BoxOnBoard(), nullptr) << "23 hours";
    // 23 + 1 hours bring the total to 24, and this time no restart follows: only the resume can
    // trigger the check.
    f.clock.AdvanceSeconds(3600);
    f.scene->SendApplicationPause(true);
    f.scene->SendApplicationPause(false);
    f.Seconds(1.5);
    EXPECT_EQ(f.cards().BoxOnBoard(), nullptr) << "2 s after the resume";
    // 1.5 s after the resume there was no box, after 2.5 s there is one: the check runs with a
    // delay of about two seconds.
    f.Seconds(1);
    EXPECT_NE(f.cards().BoxOnBoard(), nullptr) << "24 hours, on resume";

    f.Restart();
    // One second is less than the delay of the check, so a box seen now can only come from the
    // saved board.
    f.Seconds(1);
    EXPECT_NE(f.cards().BoxOnBoard(), nullptr) << "the saved board keeps the box";
    f.Seconds(3);
    // BoxOnBoard gives a single box and would hide a second one, so the boxes are counted cell by
    // cell.
    int boxes = 0;
    for (Cell* cell : f.map().Cells)
        for (const auto& child : cell->GetNode()->Children())
            boxes += child->GetComponent<CardsEvent::CardBox>() ? 1 : 0;
    EXPECT_EQ(boxes, 1) << "the 24-hour check adds none while one lies on the board";
}

// A stored time that cannot be trusted (two days ahead: a clock set back; or damaged) cannot hold
// the next event off for ever: it is due. An hour ago is not.
TEST(CardsEvent, AStoredTimeThatCannotHoldTheEventOffMakesItDue) {
    struct Case {
        const char* what;
        // Subtracted from the present time, so a negative number lies ahead: -48 stores a date two
        // days in the future.
        double hoursAgo;  // NaN: a damaged text
        bool due;
    };
    for (const Case c : {Case{"an hour ago", 1, false}, Case{"two days ahead", -48, true},
                         Case{"damaged", std::numeric_limits<double>::quiet_NaN(), true}}) {
        CardsFixture f;
        // NaN is not equal to itself, so the marker has to be tested with isnan and not with ==.
        if (std::isnan(c.hoursAgo))
            f.prefs.SetString("CardEventTime", "not a date");
        else
            events::WriteDate(*f.scene, "CardEventTime",
                              *events::LocalNow(*f.scene) - platform::TimeSpan::FromSeconds(c.hoursAgo * 3600));
        // The stored time is in place before the restart, because the check made at the start is
        // the one under test.
        f.Restart();
        f.Seconds(2.5);
        EXPECT_EQ(f.cards().BoxOnBoard() != nullptr, c.due) << c.what;
    }
}

TEST(CardsEvent, APickRevealsAllSixFacesAndASecondTapWhileRevealingDoesNothing) {
    CardsFixture f;
    f.cards().SpawnCardBox();
    f.cards().BoxOnBoard()->OnClick_Open();
    EXPECT_TRUE(f.cards().IsPanelOpen());
    // The event counts as pending from the opening on, before a card is picked, so that a quit at
    // any later moment can be noticed.
    EXPECT_EQ(f.prefs.GetInt("CardEventPending"), 1);
    f.cards().OnClick_Card(2);
    // 0.6 s after the pick the reveal is still running, so both the second tap and the early
    // confirm fall into it.
    f.Seconds(0.6);
    f.cards().OnClick_Card(4);
    EXPECT_EQ(f.cards().currentCard, 2);
    f.cards().OnClick_Nice();
    EXPECT_TRUE(f.cards().IsPanelOpen()) << "nothing to confirm before the reveal ends";
    // With the 0.6 s above this makes 4.6 s, past the end of the reveal.
    f.Seconds(4);
    ASSERT_TRUE(f.cards().Revealed());
    std::vector<std::string> faces = f.cards().ShownFaces();
    EXPECT_EQ(faces, f.cards().cardSprites);
    // The check above compares the faces in their shuffled order; sorting them then shows that
    // each of the six kinds appears exactly once, whatever the shuffle was.
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<std::string>{"auto merge", "card x10", "card x2", "double drop", "power up", "prestige"}));
    EXPECT_TRUE(f.cards().niceBtn->ActiveSelf());
    int taps = 0;
    // rfind with position 0 tests for a prefix, so a tap event counts whatever follows the prefix.
    // The refused second tap must not have been reported either.
    for (const auto& event : f.analytics.Events()) taps += event.name.rfind("cardEvents_tap_on_card_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(taps, 1);
    f.cards().OnClick_Nice();
    EXPECT_FALSE(f.cards().IsPanelOpen());
    EXPECT_EQ(f.prefs.GetInt("CardEventPending"), 0);
}

// Each face's bonus, as the confirm button applies it.
TEST(CardsEvent, TheConfirmedCardRunsItsBonus) {
    {
        // Every bonus gets its own scope and fixture, so none can still be running when the next
        // one is checked.
        CardsFixture f;
        f.PickFace("auto merge");
        f.cards().OnClick_Nice();
        EXPECT_TRUE(f.magnet().IsActivated());
        EXPECT_NEAR(f.magnet().timer, 1200, 1);
    }
    {
        CardsFixture f;
        f.PickFace("card x2");
        f.cards().OnClick_Nice();
        auto& h = f.Get<RoundBooster::RoundBoosterHandler>();
        EXPECT_TRUE(h.CoinsBoosterActivated);
        EXPECT_FLOAT_EQ(h.coinsTimer, 1200);
    }
    {
        CardsFixture f;
        f.PickFace("card x10");
        f.cards().OnClick_Nice();
        auto& h = f.Get<RoundBooster::RoundBoosterHandler>();
        EXPECT_TRUE(h.CoinsBoosterX10Activated);
        EXPECT_TRUE(hooks::CoinsBoosterX10Activated(*f.scene));
        // The x10 card shares coinsTimer with the x2 card but runs for 5 minutes (300 s), not 20
        // (1200 s).
        EXPECT_FLOAT_EQ(h.coinsTimer, 300);
    }
    {
        CardsFixture f;
        f.PickFace("double drop");
        f.cards().OnClick_Nice();
        EXPECT_TRUE(hooks::SecondChanceActive(*f.scene));
        EXPECT_TRUE(f.cards().doubleDropIndicator->ActiveSelf());
        f.Seconds(59.5);
        // 1200 - 59.5 leaves 1140.5 s; the label drops the half second and shows 1140 s, which is
        // 19:00.
        EXPECT_EQ(f.cards().doubleDropTimerText->text->text, "19:00");
        // 59.5 + 1141 = 1200.5 s, half a second past the end.
        f.Seconds(1141);
        EXPECT_FALSE(hooks::SecondChanceActive(*f.scene)) << "20 minutes of real time";
        EXPECT_FALSE(f.cards().doubleDropIndicator->ActiveSelf());
    }
    {
        CardsFixture f;
        f.PickFace("power up");
        f.cards().OnClick_Nice();
        EXPECT_TRUE(f.cards().strongerMinionIndicator->ActiveSelf());
        auto& knives = f.Get<ThrowingKnifesManager>();
        // The panel opens after the card is confirmed, and the health is read from the fight it
        // sets up.
        knives.OpenPanel();
        const int L = f.Get<MinionsManager>().LastUnlockedMinion;
        // Whole-number arithmetic: at L = 3 the base is 35, a fifth of it is 7, and the player
        // starts with 42.
        EXPECT_EQ(knives.playerHealth, (10 * L + 5) + (10 * L + 5) / 5) << "a fifth more health in the fight";
    }
}

// Every upgrade prestige is free until the game restarts, and its button works without a video.
TEST(CardsEvent, TheFreePrestigeNeedsNoVideoUntilTheGameRestarts) {
    CardsFixture f("Main_SimpleVersion");
    // With no video to be had, an enabled button or a completed prestige can only come from the
    // card.
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Unavailable);
    f.PickFace("prestige");
    f.cards().OnClick_Nice();
    EXPECT_TRUE(hooks::CardsEventPrestigeFree(*f.scene));
    // Asks for the button states at once, so the test does not depend on when the game would
    // refresh them.
    f.Get<Ads::VideoButtonsState>().CheckVideoAvailability();
    engine::Node* watch = f.scene->Find("Canvas/UpgradePrestigePanel/Window/WatchButton");
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->button->interactable) << "no video is ready, the free prestige still goes";
    EXPECT_EQ(watch->Child("Text")->text->text, "FREE");
    auto& prestige = f.Get<Prestige::UpgradePrestige>();
    prestige.OnClick_OpenPanel();
    prestige.OnClick_Prestige();
    EXPECT_EQ(prestige.prestigesCounter, 1) << "the prestige ran without a video";
    // Using the free prestige does not use it up; only the restart below ends it.
    EXPECT_TRUE(hooks::CardsEventPrestigeFree(*f.scene)) << "and the next is free too";
    f.Restart();
    EXPECT_FALSE(hooks::CardsEventPrestigeFree(*f.scene));
}

// An event opened but not confirmed when the game went away comes back as a box.
TEST(CardsEvent, AnEventAQuitInterruptedComesBackAsABox) {
    CardsFixture f;
    f.cards().SpawnCardBox();
    f.cards().BoxOnBoard()->OnClick_Open();
    f.cards().OnClick_Card(0);
    // Stops in the middle of the reveal, so the pick is made but never confirmed and the pending
    // mark stays set.
    f.Seconds(1);
    f.Restart();
    // The clock has not been moved on by a day, so the box that appears comes from the pending
    // mark and not from the 24-hour rule.
    f.Seconds(2.5);
    EXPECT_NE(f.cards().BoxOnBoard(), nullptr);
}

// With the double drop running, about half of the placed minions bring a second one of their level.
TEST(CardsEvent, DoubleDropBringsASecondMinionAboutHalfTheTime) {
    CardsFixture f;
    // Starts the bonus without a box or a card. It lasts 1200 s and the 120 trials take about 144
    // s, so it covers them all.
    f.cards().DoubleDropChance();
    constexpr int kTrials = 120;
    int doubled = 0;
    for (int i = 0; i < kTrials; ++i) {
        f.Spawn(0, 2);
        f.Seconds(1.2);  // a copy lands within 0.3 s; the next may come after 1 s
        const int n = f.MinionsOnBoard();
        doubled += n == 2 ? 1 : 0;
        for (Cell* cell : f.map().Cells)
            for (Minion* minion : cell->Minions()) {
                // The board is emptied by hand: the node goes, the cell is marked free and the
                // manager's list is cleared below. If one of these were left out, a trial would
                // start from a state that is not an empty board.
                f.scene->Destroy(*minion->GetNode());
                cell->IsEmpty = true;
                cell->HideNumber();
            }
        f.Get<MinionsManager>().Minions.clear();
        f.Frames(1);
    }
    // About 60 of 120 are expected, and the count must lie between 42 and 78. One standard
    // deviation is about 5.5, so chance alone rarely leaves this range.
    EXPECT_GT(doubled, kTrials * 35 / 100);
    EXPECT_LT(doubled, kTrials * 65 / 100);
}

}  // namespace
