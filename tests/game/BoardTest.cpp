/*
 * Plays the merge board in the full game scene: minions are placed, dragged, merged, swapped and
 * repaired, and the cells, wallet, drop timer and screen texts are read back. A placement reserves
 * its cell at once through IsEmpty, but the minion itself arrives on a later frame, so the tests
 * step time before they look for it. The flag and the item in the cell are separate state and are
 * often checked separately. Waits are chosen around the periodic work: a production pass and a
 * self-check every 2 s, and a first drop about 10 s in.
 */
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "core/CellNumberColor.hpp"
#include "core/Crate.hpp"
#include "core/MapSettings.hpp"
#include "ui/Utilities.hpp"

namespace {

struct MergeCase {
    int level;
};

class MergeByDrag : public ::testing::TestWithParam<MergeCase> {};

// Level 10 merges into the first halved level of the table.
TEST_P(MergeByDrag, PaysBothLevelsAtOnceAndMovesCoinsPerSecondByTheDifference) {
    BoardFixture f;
    const int L = GetParam().level;
    // With L as the highest unlocked level, the merge result L + 1 counts as a discovery and opens
    // the new minion screen.
    f.minions().LastUnlockedMinion = L;
    f.Spawn(L, 0);
    f.Spawn(L, 5);
    // Read after both minions have landed, because an arrival itself pays one production step and
    // raises the coins per second.
    double coins = f.wallet().TotalCoins;
    double perSecond = f.wallet().CoinsSec;

    f.Drag(0, 5);

    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - coins, f.base(L) + 2 * f.base(L + 1));
    // A minion adds half its production to the rate, since it is paid every two seconds. The merge
    // takes away two of level L and adds one of L + 1.
    EXPECT_DOUBLE_EQ(f.wallet().CoinsSec - perSecond, (f.base(L + 1) - 2 * f.base(L)) / 2);
    EXPECT_EQ(f.kindIn(0), "none");
    EXPECT_TRUE(f.cell(0).IsEmpty);
    EXPECT_EQ(f.levelIn(5), L + 1);
    EXPECT_FALSE(f.cell(5).IsEmpty);
    // The badge counts from 1 while levels count from 0: merging two of level 0 gives level 1,
    // shown as "2".
    EXPECT_EQ(f.TextAt("Canvas/Board/Cell5/Number/Text"), std::to_string(L + 2));
    EXPECT_EQ(f.minions().LastUnlockedMinion, L + 1);
    EXPECT_TRUE(f.scene.Find("Canvas/NewMinionScreen")->ActiveSelf());
    f.Seconds(1);  // the duplicate check after the drop keeps the single minion
    EXPECT_EQ(f.cell(5).Minions().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, MergeByDrag, ::testing::Values(MergeCase{0}, MergeCase{3}, MergeCase{10}));

TEST(Board, FirstMergeDiscoversLevelOneAndTheScreenClosesByTapAfterItsPresentation) {
    BoardFixture f;
    f.Spawn(0, 0);
    f.Spawn(0, 1);
    f.Drag(0, 1);
    EXPECT_EQ(f.TextAt("Canvas/NewMinionScreen/Name"), "2. Revolver");
    EXPECT_FALSE(f.scene.Find("Canvas/NewMinionScreen/HideKnownWeapon")->ActiveSelf());  // no gold
    f.minions().OnClick_NewMinionDiscovered();  // too early: the presentation still runs
    EXPECT_TRUE(f.scene.Find("Canvas/NewMinionScreen")->ActiveSelf());
    // By now the presentation is over, so the same click that was ignored above starts the
    // closing, which is done within 0.6 s.
    f.Seconds(1.6);
    EXPECT_TRUE(f.scene.Find("Canvas/NewMinionScreen/TapToContinue")->ActiveSelf());
    f.minions().OnClick_NewMinionDiscovered();
    f.Seconds(0.6);
    EXPECT_FALSE(f.scene.Find("Canvas/NewMinionScreen")->ActiveSelf());
}

TEST(Board, ALevelKnownFromAnEarlierRunShowsNoScreenWhenKnownWeaponsAreHidden) {
    BoardFixture f;
    f.prefs.SetInt("HideKnownWeapon", 1);
    // The merge below gives level 9, new to this run as 8 is the last unlocked, but not above the
    // recorded 10, so it counts as known.
    f.prefs.SetInt("HighestMinionLevelEvenReached", 10);
    f.minions().LastUnlockedMinion = 8;
    f.Spawn(8, 2);
    f.Spawn(8, 3);
    f.Drag(2, 3);
    EXPECT_EQ(f.minions().LastUnlockedMinion, 9);
    EXPECT_FALSE(f.scene.Find("Canvas/NewMinionScreen")->ActiveSelf());
    EXPECT_FALSE(f.minions().IsPresentationRunning());  // the close-out ran at once
}

// A known level discovered while an earlier discovery's screen still shows (here after a prestige
// took the last level back, the magnet merging under the screen) used to close out as a skipped
// screen: it hid the close button and the tap under the open screen, which then never closed.
TEST(Board, AKnownLevelDiscoveredUnderAnOpenScreenLeavesItClosable) {
    BoardFixture f;
    f.prefs.SetInt("HideKnownWeapon", 1);
    f.prefs.SetInt("HighestMinionLevelEvenReached", 10);
    // Merging two of level 10 gives 11, above the recorded 10, so this screen opens even though
    // known weapons are hidden.
    f.minions().LastUnlockedMinion = 10;
    f.Spawn(10, 0);
    f.Spawn(10, 1);
    f.Drag(0, 1);
    ASSERT_EQ(f.minions().LastUnlockedMinion, 11);
    f.Seconds(1.6);
    engine::Node& screen = *f.scene.Find("Canvas/NewMinionScreen");
    ASSERT_TRUE(f.scene.Find("Canvas/NewMinionScreen/CloseButton")->ActiveSelf());

    // Taking the last unlocked level back to 2 makes the coming level 3 a discovery again, while
    // the recorded 10 still makes it a known one.
    f.minions().LastUnlockedMinion = 2;
    f.Spawn(2, 4);
    f.Spawn(2, 5);
    // Merges by a direct call, with no drag, while the first screen is still open.
    f.cell(5).OnDropFromMergeTicket(f.minionIn(4), f.minionIn(5));
    f.Frames(1);
    ASSERT_EQ(f.minions().LastUnlockedMinion, 3);
    // Gives the second discovery as long as a full presentation takes, so a late change to the
    // close button would show up here.
    f.Seconds(1.6);
    EXPECT_TRUE(f.scene.Find("Canvas/NewMinionScreen/CloseButton")->ActiveSelf());
    f.minions().OnClick_NewMinionDiscovered();
    f.Seconds(0.6);
    EXPECT_FALSE(screen.ActiveSelf());
}

struct SwapCase {
    int dragged, target;
};

class SwapByDrag : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapByDrag, ExchangesTheTwoMinionsAndPaysNothing) {
    BoardFixture f;
    auto [a, b] = GetParam();
    f.Spawn(a, 0);
    f.Spawn(b, 1);
    Minion* dragged = f.minionIn(0);
    Minion* target = f.minionIn(1);
    double coins = f.wallet().TotalCoins, perSecond = f.wallet().CoinsSec;

    f.Drag(0, 1);

    // Comparing pointers shows that the same two objects changed places, rather than new minions
    // being made with the same levels.
    EXPECT_EQ(f.minionIn(1), dragged);
    EXPECT_EQ(f.minionIn(0), target);
    EXPECT_EQ(dragged->GetCell(), &f.cell(1));
    EXPECT_EQ(target->GetCell(), &f.cell(0));
    EXPECT_EQ(dragged->GetNode()->anchoredPosition, Cell::kItemPosition);
    // The sums are compared exactly: a swap must not touch the wallet at all, not even by taking
    // an amount off and adding it back with rounding.
    EXPECT_EQ(f.wallet().TotalCoins, coins);
    EXPECT_EQ(f.wallet().CoinsSec, perSecond);
    // Cell 0 now holds the target, so its badge shows b + 1, for example "6" for level 5, or "max"
    // for the top level 504.
    EXPECT_EQ(f.TextAt("Canvas/Board/Cell0/Number/Text"), b == 504 ? "max" : std::to_string(b + 1));
}

// Two minions of the top level cannot merge; two of different levels never do.
INSTANTIATE_TEST_SUITE_P(Pairs, SwapByDrag, ::testing::Values(SwapCase{504, 504}, SwapCase{3, 5}));

TEST(Board, DroppingOnABoxDoesNothingAndTheMinionGoesHome) {
    BoardFixture f;
    for (int i = 0; i < 16; ++i) f.cell(i).IsEmpty = i == 7;  // only cell 7 takes the box
    f.crates().SpawnCrate(0, false);
    f.Frames(1);
    ASSERT_EQ(f.kindIn(7), "box");
    // Turns the flags round so they fit the board again: the box's cell is taken and the others
    // are free. Cell 0 must be free here, because a placement into a taken cell is refused.
    for (int i = 0; i < 16; ++i) f.cell(i).IsEmpty = i != 7;
    f.Spawn(2, 0);
    const engine::Vec2 landed{0, MinionsManager::kLandingHeight};

    f.Drag(0, 7);

    EXPECT_EQ(f.kindIn(7), "box");
    EXPECT_EQ(f.levelIn(0), 2);
    // The minion goes back to the position it was lifted from, which is still the landing height
    // because only one frame passed since it arrived.
    EXPECT_EQ(f.minionIn(0)->GetNode()->anchoredPosition, landed);  // picked up mid-landing
    EXPECT_FALSE(f.cell(0).IsEmpty);
    EXPECT_TRUE(f.scene.Find("Canvas/Board/Cell0/Number")->ActiveSelf());
    EXPECT_EQ(f.map().itemBeingDragged, nullptr);
}

TEST(Board, AZeroSecondPlacementReservesAtOnceAndAppearsOnTheNextFrame) {
    BoardFixture f;
    double perSecond = f.wallet().CoinsSec;
    f.minions().SpawnMinionExecute(f.cell(4), 3, 0.f);
    // The reservation holds before the minion exists, which keeps a random choice of free cell
    // away from cell 4 during the gap.
    EXPECT_FALSE(f.cell(4).IsEmpty);
    EXPECT_EQ(f.kindIn(4), "none");
    EXPECT_EQ(f.map().GetRndFreeCellTransform() == &f.cell(4), false);
    f.Frames(1);
    EXPECT_EQ(f.levelIn(4), 3);
    EXPECT_DOUBLE_EQ(f.wallet().CoinsSec - perSecond, f.base(3) / 2);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, f.base(3));  // one production step on arrival
}

TEST(Board, SelfRepairRecreatesALostMinionAndFreesAnEmptyReservedCell) {
    BoardFixture f;
    f.Spawn(4, 3);
    f.scene.Destroy(*f.minionIn(3)->GetNode());  // lost without the cell hearing of it
    f.cell(9).IsEmpty = false;                   // marked taken, nothing on the way
    f.Frames(1);
    // Both cells are now marked taken with nothing in them. They differ in that cell 3 has held a
    // minion, so the repair brings that one back, while cell 9 is simply freed.
    ASSERT_EQ(f.kindIn(3), "none");
    ASSERT_FALSE(f.cell(3).IsEmpty);

    f.Seconds(2.1);  // the next self-check

    EXPECT_TRUE(f.log.Contains("FIX EMPTY CELL BUG. CELL #3"));
    EXPECT_EQ(f.levelIn(3), 4);
    EXPECT_FALSE(f.cell(3).IsEmpty);
    EXPECT_TRUE(f.cell(9).IsEmpty);
}

// A minion chosen for a cell lands after a delay; the self-check every 2 s must not hand the
// still-empty cell to the next drop, or two minions land in it.
TEST(Board, ACellReservedForALandingMinionStaysTakenThroughTheSelfCheck) {
    BoardFixture f;
    // Leaves cell 6 as the one free cell, so reserving it must make the whole board count as full.
    for (int i = 0; i < 16; ++i)
        if (i != 6) f.Spawn(0, i);
    f.minions().SpawnMinionExecute(f.cell(6), 2, 2.5f);  // lands after the next self-check
    // Far enough to pass a self-check, but short of the landing at 2.5 s.
    f.Seconds(2.2);
    ASSERT_EQ(f.kindIn(6), "none");
    EXPECT_FALSE(f.cell(6).IsEmpty);
    EXPECT_FALSE(f.cell(6).IsReallyEmpty());
    EXPECT_FALSE(f.map().IsFreeCellAvailable());
    EXPECT_EQ(f.map().GetRndFreeCellTransform(), nullptr);
    f.minions().SpawnMinionExecute(f.cell(6), 5, 0.f);  // a second drop is refused
    // Now 3.2 s after the reservation, both drops would have landed. One minion of level 2 shows
    // that the first kept the cell and the level 5 drop left no trace.
    f.Seconds(1);
    EXPECT_EQ(f.cell(6).Minions().size(), 1u);
    EXPECT_EQ(f.levelIn(6), 2);
    f.Seconds(2.1);  // once landed, the self-check treats the cell as any other
    EXPECT_FALSE(f.cell(6).IsEmpty);
    EXPECT_EQ(f.levelIn(6), 2);
}

TEST(Board, OfTwoMinionsInOneCellTheLowerLevelGoes) {
    BoardFixture f;
    f.Spawn(6, 2);
    f.Spawn(2, 8);
    Minion* low = f.minionIn(8);
    // Puts the second minion straight into the occupied cell, passing by the drop logic that would
    // have swapped the two.
    f.cell(2).TakeItem(*low->GetNode());
    ASSERT_EQ(f.cell(2).Minions().size(), 2u);
    f.cell(2).RemoveDoubleMinionInCell();
    f.Frames(1);
    ASSERT_EQ(f.cell(2).Minions().size(), 1u);
    EXPECT_EQ(f.levelIn(2), 6);
}

TEST(Board, TheFirstDropComes7Point9SecondsAfterTheTimerStarts) {
    BoardFixture f;
    // The timer starts 2 s after the scene (the tutorial is finished); the drop waits 0.25 s.
    EXPECT_FLOAT_EQ(f.clicker()._destinationSeconds, 7.9f);
    // Stops 0.05 s before the timer should run out; the next 0.1 s carries it past that point, so
    // the drop is pinned to a narrow window.
    f.Seconds(2.0 + 7.9 - 0.05);
    EXPECT_EQ(f.map().GetFreeCellsCount(), 16);
    f.Seconds(0.1);
    EXPECT_EQ(f.map().GetFreeCellsCount(), 15);  // reserved at once
    f.Seconds(0.25);
    int placed = 0;
    for (int i = 0; i < 16; ++i) placed += f.levelIn(i) == 0;
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(f.clicker()._isActivated);
}

TEST(Board, TheFasterDropTicketHalvesTheIntervalAndItsEndRecomputesIt) {
    BoardFixture f;
    f.clicker().OnFasterWeaponDropTicketActivate();
    EXPECT_FLOAT_EQ(f.clicker()._destinationSeconds, 3.95f);
    EXPECT_TRUE(f.scene.Find("Canvas/DropSlider/X2Text")->ActiveSelf());
    f.clicker().OnFasterWeaponDropTicketEffectEnds();
    EXPECT_FLOAT_EQ(f.clicker()._destinationSeconds, 7.9f);
    // Both values fit 7.9 less 0.1 for each step of the first argument: 7.9 - 1.0 = 6.9 and 7.9 -
    // 4.9 = 3.0. The odd tails are float rounding. At 49 the tail is wider than EXPECT_FLOAT_EQ
    // allows around a plain 3, so a sum done in another order can fail here.
    EXPECT_FLOAT_EQ(Clicker::IntervalFor(10, false), 6.9000010f);
    EXPECT_FLOAT_EQ(Clicker::IntervalFor(49, false), 3.0000048f);
}

TEST(Board, AFullBoardStopsTheTimerWithAFullSliderAndAMergeRestartsIt) {
    BoardFixture f;
    f.Spawn(0, 0);
    f.Spawn(0, 1);
    // Each level goes to the cell of the same number, which leaves the pair in cells 0 and 1 as
    // the one possible merge.
    for (int i = 2; i < 16; ++i) f.Spawn(i, i);  // all other levels differ
    // The timer would run out at about 9.9 s, but with no free cell it stops and leaves the slider
    // full.
    f.Seconds(2.0 + 8.0);
    EXPECT_FALSE(f.clicker()._isActivated);
    EXPECT_FLOAT_EQ(f.clicker().SliderFill(), 1.f);

    f.Drag(0, 1);

    EXPECT_TRUE(f.clicker()._isActivated);
    f.Frames(1);
    EXPECT_LT(f.clicker().SliderFill(), 0.05f);  // a full interval from the start
    // One interval plus the 0.25 s a drop waits. Cell 0 is the only free cell, so the drop has to
    // land there.
    f.Seconds(7.9 + 0.3);
    EXPECT_EQ(f.levelIn(0), 0);  // the freed cell got the next drop
}

TEST(Board, ThreeEqualMinionsAreMoreThanOnePair) {
    BoardFixture f;
    f.Spawn(1, 0);
    f.Spawn(1, 1);
    f.Spawn(2, 2);
    EXPECT_TRUE(f.map().HaveTheSameMinionsOnMap());
    // Stays true for one pair and turns false with a third minion of the same level, so it tells a
    // single pair from a larger supply.
    EXPECT_TRUE(f.map().HaveThreeOrLessTheSameMinionsOnMap());
    f.Spawn(1, 3);
    EXPECT_FALSE(f.map().HaveThreeOrLessTheSameMinionsOnMap());
}

TEST(Board, BadgesCycleTwelveColoursAndTheTopLevelShowsMax) {
    BoardFixture f;
    auto& colors = *f.scene.Get<CellNumberColor>();
    // Sprites repeat by the remainder of 12: 12 gives 0 and 23 gives 11.
    EXPECT_EQ(colors.GetSprite(12), "badge_0");
    EXPECT_EQ(colors.GetSprite(23), "badge_11");
    f.cell(0).DisplayNumber(504);
    EXPECT_EQ(f.TextAt("Canvas/Board/Cell0/Number/Text"), "max");
    EXPECT_EQ(f.scene.Find("Canvas/Board/Cell0/Number")->image->sprite, "badge_0");  // 504 = 42 x 12
    EXPECT_FALSE(f.log.Contains("CellNumberColor:: wrong index, it should never happens"));
    // 517 is past the top level 504, which was accepted above without a message.
    colors.GetSprite(505 + 12);
    EXPECT_TRUE(f.log.Contains("CellNumberColor:: wrong index, it should never happens"));
}

TEST(Board, ASecondFingerCancelsTheDragAndPutsTheMinionBackTwice) {
    BoardFixture f;
    f.Spawn(0, 0);
    f.Spawn(0, 1);
    engine::Vec2 a = f.Centre(0), b = f.Centre(1);
    f.scene.Events().PointerDown(0, a);
    f.Frames(1);
    // Half way is far enough for the press to have become a drag, which the assertion below needs.
    f.scene.Events().PointerMove(0, a + (b - a) * 0.5f);
    f.Frames(1);
    Minion* m = f.minionIn(0);
    ASSERT_TRUE(m->IsDragging());
    f.scene.Events().PointerDown(1, {10, 10});
    f.scene.Events().PointerMove(0, a + (b - a) * 0.7f);
    f.Frames(1);
    EXPECT_FALSE(m->IsDragging());
    EXPECT_EQ(m->GetNode()->anchoredPosition, Minion::kHomePosition);
    // Moves the minion off its home by hand, so that only a second, delayed reset can explain its
    // being home again half a second later.
    m->GetNode()->anchoredPosition = {5, 5};
    f.Seconds(0.5);
    EXPECT_EQ(m->GetNode()->anchoredPosition, Minion::kHomePosition);
    f.scene.Events().PointerUp(1, {10, 10});
    f.scene.Events().PointerMove(0, b);  // a cancelled drag no longer follows the finger
    f.scene.Events().PointerUp(0, b);
    f.Frames(1);
    EXPECT_EQ(m->GetNode()->anchoredPosition, Minion::kHomePosition);
    EXPECT_EQ(f.levelIn(0), 0);
    EXPECT_EQ(f.levelIn(1), 0);  // the release merged nothing
}

TEST(Board, ABoxForAGivenLevelOpensIntoThatLevel) {
    BoardFixture f;
    f.crates().SpawnCrate(7, true);
    f.Frames(1);
    // The box goes to whichever free cell is chosen, so the test looks for it instead of assuming
    // a number.
    int cell = -1;
    for (int i = 0; i < 16; ++i)
        if (f.kindIn(i) == "box") cell = i;
    ASSERT_GE(cell, 0);
    // A box already reports the level it will open into.
    EXPECT_EQ(f.levelIn(cell), 7);
    dynamic_cast<Crate*>(f.cell(cell).Item())->OnClick_Unbox();
    // The cell stays taken between box and minion, so no drop can slip in while the box opens.
    EXPECT_FALSE(f.cell(cell).IsEmpty);
    f.Seconds(0.3);
    EXPECT_EQ(f.kindIn(cell), "minion");
    EXPECT_EQ(f.levelIn(cell), 7);
}

TEST(Board, ABoxsCloseButtonFreesTheCellAndStartsTheTimer) {
    BoardFixture f;
    f.crates().SpawnCrate(0, false);
    f.Frames(1);
    int cell = -1;
    for (int i = 0; i < 16; ++i)
        if (f.kindIn(i) == "box") cell = i;
    ASSERT_GE(cell, 0);
    engine::Node* close = f.scene.Find("Canvas/Board/Cell" + std::to_string(cell) + "/Crate/CloseButton");
    ASSERT_NE(close, nullptr);
    // Taken before the press, because the button disappears together with the box.
    engine::Vec2 at = close->WorldRect().Center();
    f.scene.Events().PointerDown(0, at);
    f.scene.Events().PointerUp(0, at);
    f.Frames(1);
    EXPECT_EQ(f.kindIn(cell), "none");
    EXPECT_TRUE(f.cell(cell).IsEmpty);
    // Only three frames have run, long before the timer's own start at 2 s, so it was the removal
    // that started it.
    EXPECT_TRUE(f.clicker()._isActivated);
    EXPECT_TRUE(f.log.Contains("RemoveBoxAndMakeCellEmptyOnClick"));
}

TEST(Board, SavedMinionsOfTheLockableCellsComeASecondLater) {
    BoardFixture f;
    // The lists run in parallel: level 2 goes to cell 3 and level 5 to cell 13.
    f.minions().LoadMinionsOnStart({2, 5}, {3, 13});
    f.Frames(1);
    EXPECT_EQ(f.levelIn(3), 2);
    EXPECT_EQ(f.kindIn(13), "none");
    f.Seconds(1.0);
    EXPECT_EQ(f.levelIn(13), 5);
}

TEST(Board, ATabletTakesTheLastCellOutOfPlay) {
    BoardFixture f(platform::Display::Tablet());
    EXPECT_EQ(f.scene.Get<MapSettings>()->deviceType, DeviceType::Tablet);
    // The spare cell is kept out of play by being marked taken as well as hidden; the flag is what
    // lowers the free count to 15.
    EXPECT_FALSE(f.cell(15).IsEmpty);
    EXPECT_FALSE(f.cell(15).GetNode()->ActiveSelf());
    EXPECT_EQ(f.map().GetFreeCellsCount(), 15);
    // Long enough for two self-checks, which would free an ordinary cell that is marked taken but
    // holds nothing.
    f.Seconds(4.5);  // self-repair leaves the spare cell alone
    EXPECT_FALSE(f.cell(15).IsEmpty);
    BoardFixture phone;
    EXPECT_EQ(phone.scene.Get<MapSettings>()->deviceType, DeviceType::Phone);
    EXPECT_EQ(phone.map().GetFreeCellsCount(), 16);
}

TEST(Board, TheProductionPassPaysEveryMinionEveryTwoSeconds) {
    BoardFixture f;
    f.Spawn(0, 0);
    f.Spawn(2, 1);
    // Read after both arrivals, so their landing payments stay out of the difference. The first
    // drop is due after the last check and adds no third minion.
    double before = f.wallet().TotalCoins;
    f.Seconds(2.0);  // the first pass at 2 s
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, f.base(0) + f.base(2));
    f.Seconds(2.0);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, 2 * (f.base(0) + f.base(2)));
}

TEST(Board, LevelNamesRepeatEvery101Levels) {
    BoardFixture f;
    EXPECT_EQ(f.minions().GetNameByIndex(0), "1. Cold Cobra");
    EXPECT_EQ(f.minions().GetNameByIndex(100), "101. Yellow Grande");
    // The name comes from the remainder of 101, so index 101 is the first name again, while the
    // number in front keeps counting.
    EXPECT_EQ(f.minions().GetNameByIndex(101), "102. Cold Cobra");
}

// What a player reads on the main screen: the production under a minion leaves with it, the
// drop slider counts down, the top bar shows gems and coins per second.
TEST(MainScreenTexts, ACellTheMinionLeftShowsNoProduction) {
    BoardFixture f;
    f.Spawn(3, 0);
    const std::string shown = f.TextAt("Canvas/Board/Cell0/StaticCoinsProduceText");
    // Without this, a board that showed no production anywhere would pass the comparisons below.
    EXPECT_NE(shown, "");
    f.Drag(0, 5);
    EXPECT_EQ(f.levelIn(5), 3);
    EXPECT_EQ(f.TextAt("Canvas/Board/Cell0/StaticCoinsProduceText"), "");
    EXPECT_EQ(f.TextAt("Canvas/Board/Cell5/StaticCoinsProduceText"), shown);
    // A merge empties the dragged minion's cell too.
    f.Spawn(3, 0);
    f.Drag(0, 5);
    EXPECT_EQ(f.levelIn(5), 4);
    EXPECT_EQ(f.TextAt("Canvas/Board/Cell0/StaticCoinsProduceText"), "");
}

TEST(MainScreenTexts, TheDropSliderShowsTheTimeLeft) {
    BoardFixture f;
    EXPECT_EQ(f.TextAt("Canvas/DropSlider/TimeLeftText"), "");  // the timer waits for the start
    f.Seconds(2.0);
    f.Frames(1);
    // A frame or two of 0.025 s has gone from the 7.9 s, and the rest is shown as 7.8, not rounded
    // up. Five seconds later the same tenth remains.
    EXPECT_EQ(f.TextAt("Canvas/DropSlider/TimeLeftText"), "0:07.8");
    f.Seconds(5.0);
    EXPECT_EQ(f.TextAt("Canvas/DropSlider/TimeLeftText"), "0:02.8");
    EXPECT_EQ(f.TextAt("Canvas/DropSlider/TimeLeftText"), f.clicker().TimeLeftText());
}

TEST(MainScreenTexts, GemsAndCoinsPerSecondFollowTheWalletAndTheBoard) {
    BoardFixture f;
    f.wallet().AddGems(1500);
    // AddGems refreshes the text within the call, while a plain write to TotalGems shows only
    // after the next frame.
    EXPECT_EQ(f.TextAt("Canvas/TopBar/GemsText"), "1.50 K");
    f.wallet().TotalGems = 12;  // as a loaded save sets it
    f.Frames(1);
    EXPECT_EQ(f.TextAt("Canvas/TopBar/GemsText"), "12");

    EXPECT_EQ(f.TextAt("Canvas/TopBar/CoinsPerSecondText"), "+0/s");
    f.Spawn(10, 0);
    f.Spawn(10, 1);
    f.Frames(1);
    // Two minions of level 10 at half their production per second make one full base(10).
    EXPECT_EQ(f.TextAt("Canvas/TopBar/CoinsPerSecondText"),
              "+" + Utilities::NiceCurrencyFormat(f.base(10), 2) + "/s");
    f.wallet().TotalGold = 100;  // +100 %: the next payouts double
    // Covers one production pass, by which the shown rate has taken up the doubled payout.
    f.Seconds(2.1);
    EXPECT_EQ(f.TextAt("Canvas/TopBar/CoinsPerSecondText"),
              "+" + Utilities::NiceCurrencyFormat(2 * f.base(10), 2) + "/s");
}

}  // namespace
