/*
 * Takes the daily reward through claims, its 24-hour countdown, the video that shortens it, and
 * restarts of the game. Time passes in two ways: AdvanceSeconds moves the wall clock the countdown
 * is measured against, and Play or Frames then runs the scene so that the feature notices. Tests
 * that restart keep the clock and preferences outside the fixture and build a new fixture on them,
 * so what the second one knows comes from what was stored.
 */
#include <gtest/gtest.h>

#include "TimedRewardsFixture.hpp"
#include "core/Crate.hpp"
#include "progression/OwedBoxes.hpp"
#include "progression/daily/DailyReward.hpp"

namespace {

using DailyReward::Timer;

// Brings the scene to the point where the reward has made its first check. Tests that pass neither
// preferences nor clock work with the fixture's own.
struct DailyFixture : TimedRewardsFixture {
    explicit DailyFixture(platform::MemoryPrefs* p = nullptr, platform::SettableClock* c = nullptr, int level = 8)
        : TimedRewardsFixture(p, c) {
        // Ordinary drops would take up cells and could add crates to the counts made by Boxes.
        StopBoxDrops();
        // Has to be set before Play, since the feature looks at the level during those seconds. A
        // claimed box also carries this level, which is why the tests count boxes of level 8.
        Get<MinionsManager>().LastUnlockedMinion = level;
        Play(3.1);  // the feature looks 3 s after the start
    }
    DailyReward::DailyReward& daily() { return Get<DailyReward::DailyReward>(); }
    Timer& timer() { return Get<Timer>(); }
    void FillBoard() {
        for (Cell* c : scene.Get<Map>()->Cells)
            if (c->IsEmpty) Get<MinionsManager>().SpawnMinionExecute(*c, 0, 0.f);
        Frames(1);
    }
    int Boxes(int level) {
        int n = 0;
        // Cells holding a minion or nothing fail the cast and are skipped, so only crates of the
        // asked level count.
        for (Cell* c : scene.Get<Map>()->Cells)
            if (auto* box = dynamic_cast<Crate*>(c->Item())) n += box->MinionIndex == level ? 1 : 0;
        return n;
    }
};

TEST(DailyRewardTest, ShownAboveLevelFiveAndTheFirstClaimNeedsNoCountdown) {
    DailyFixture low(nullptr, nullptr, 5);
    EXPECT_FALSE(low.daily().ButtonShown());
    low.Get<MinionsManager>().LastUnlockedMinion = 6;  // reached in play
    // The button appears in play, without a restart, but needs a frame after the level changes.
    // The limit is strict: 5 hides it, 6 shows it.
    low.Frames(1);
    EXPECT_TRUE(low.daily().ButtonShown());

    DailyFixture f;
    ASSERT_TRUE(f.daily().ButtonShown());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the minus sign.
    EXPECT_TRUE(f.daily().isAvailable);
    EXPECT_TRUE(f.daily().OnClick_Claim());
    EXPECT_FALSE(f.daily().OnClick_Claim());  // once per countdown
    f.Frames(1);
    EXPECT_EQ(f.Boxes(8), 1);
    EXPECT_EQ(f.daily().currentDay, 1);
    EXPECT_EQ(f.prefs.GetInt("DailyRewardCurrentDay"), 1);
    EXPECT_EQ(f.prefs.GetInt("DailyRewardMinion0"), 8);
    EXPECT_NEAR(f.timer().SecondsLeft(), 24 * 3600, 1);
    // Stored as the local date's 64-bit binary form: the decimal text of a negative number.
    EXPECT_EQ(f.prefs.GetString(Timer::kKey).rfind('-', 0), 0u);

    f.clock.AdvanceSeconds(24 * 3600);
    f.Play(0.1);
    EXPECT_TRUE(f.daily().isAvailable);
    EXPECT_TRUE(f.daily().OnClick_Claim());
    EXPECT_EQ(f.daily().currentDay, 2);
}

TEST(DailyRewardTest, AVideoTakesFourHoursOffAndShowsOnlyAboveFourHoursLeft) {
    DailyFixture f;
    ASSERT_TRUE(f.daily().OnClick_Claim());
    f.daily().OnPanelOpen();
    // Moves 18 h 30 min ahead. Whole hours are what count for the offer: 5 is above 4, so the
    // video is shown.
    f.clock.AdvanceSeconds(24 * 3600 - (5 * 3600 + 30 * 60));  // 5 h 30 min left
    f.Play(0.1);
    EXPECT_TRUE(f.timer().VideoOffered());
    EXPECT_TRUE(f.timer().watchVideoBtn->ActiveSelf());
    f.timer().OnClick_WatchVideo();
    // Gives the simulated video time to finish. The four hours then come off 5 h 30 min, leaving 1
    // h 30 min, too little for another offer.
    f.Play(0.6);
    EXPECT_NEAR(f.timer().SecondsLeft(), 1 * 3600 + 30 * 60, 2);
    EXPECT_FALSE(f.timer().VideoOffered());
    EXPECT_FALSE(f.timer().watchVideoBtn->ActiveSelf());

    // With 4 h 30 min left the hours are 4: no video.
    DailyFixture g;
    ASSERT_TRUE(g.daily().OnClick_Claim());
    g.clock.AdvanceSeconds(24 * 3600 - (4 * 3600 + 30 * 60));
    g.Play(0.1);
    EXPECT_FALSE(g.timer().VideoOffered());
}

TEST(DailyRewardTest, ACountdownEndedWhileClosedMakesTheRewardAvailableAtStartAndAClockSetBackIsCutTo24Hours) {
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
    // Declared before the fixtures because each of them holds pointers to the clock and the
    // preferences, which must outlive it.
    platform::MemoryPrefs prefs;
    {
        DailyFixture f(&prefs, &clock);
        ASSERT_TRUE(f.daily().OnClick_Claim());
        // The quit is sent while the scene still exists; leaving the block then ends this run of
        // the game.
        f.scene.SendApplicationQuit();
    }
    clock.AdvanceSeconds(25 * 3600);
    {
        DailyFixture f(&prefs, &clock);
        EXPECT_TRUE(f.daily().isAvailable);
        EXPECT_EQ(f.daily().currentDay, 1);
        ASSERT_TRUE(f.daily().OnClick_Claim());
        f.scene.SendApplicationQuit();
    }
    clock.AdvanceSeconds(-3 * 24 * 3600);  // the device's clock goes back three days
    DailyFixture f(&prefs, &clock);
    // The second claim set an end 24 hours ahead, so with the clock three days back 96 hours would
    // remain. The countdown is cut to 24, and the margin of 10 seconds below covers the time the
    // fixture plays at its start.
    EXPECT_FALSE(f.daily().isAvailable);
    EXPECT_LE(f.timer().SecondsLeft(), 24 * 3600);
    EXPECT_GT(f.timer().SecondsLeft(), 24 * 3600 - 10);
}

TEST(DailyRewardTest, AClaimOnAFullBoardDropsTheBoxWhenACellFreesAlsoAfterAQuit) {
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
    platform::MemoryPrefs prefs;
    {
        DailyFixture f(&prefs, &clock);
        f.FillBoard();
        ASSERT_TRUE(f.daily().OnClick_Claim());
        f.Frames(3);
        EXPECT_EQ(f.Boxes(8), 0);
        // The claim succeeds even with no room: the box is kept as an owed level instead of being
        // lost.
        EXPECT_EQ(f.daily().spawner->Owed(), std::vector<int>{8});
        f.scene.SendApplicationQuit();
    }
    // The next start brings the full board back: the box waits, still owed, for a free cell.
    DailyFixture f(&prefs, &clock);
    EXPECT_EQ(f.Boxes(8), 0);
    EXPECT_EQ(f.daily().spawner->Owed(), std::vector<int>{8});
    engine::Node* taken = f.cell(3).ItemNode();
    ASSERT_NE(taken, nullptr);
    f.scene.Destroy(*taken);
    // The test removes the item behind the game's back, so it also has to mark the cell as free
    // itself.
    f.cell(3).IsEmpty = true;
    f.Frames(2);
    EXPECT_EQ(f.Boxes(8), 1);
    EXPECT_TRUE(f.daily().spawner->Owed().empty());
    // Once nothing is owed the key is gone altogether, not stored as an empty list.
    EXPECT_FALSE(prefs.HasKey(DailyReward::DailyReward::kOwedKey));
}

TEST(DailyRewardTest, TheDaySlotsShowTheClaimedMinionsAndPageOnAfterAWeek) {
    DailyFixture f;
    for (int day = 0; day < 8; ++day) {
        ASSERT_TRUE(f.daily().OnClick_Claim()) << day;
        // One second past the full day ends the countdown, so each pass can claim again.
        f.clock.AdvanceSeconds(24 * 3600 + 1);
        f.Play(0.1);
    }
    f.daily().OnPanelOpen();
    ASSERT_EQ(f.daily().rewardsLst.size(), 7u);
    // Days count from zero here and from one on the label. Eight claims cover days 0 to 7, so the
    // second page starts at day 7, shown as "DAY 8"; that slot is claimed and the next one still
    // has its question mark.
    EXPECT_EQ(f.daily().FirstShownDay(), 7);
    const DailyReward::Reward& first = f.daily().rewardsLst[0];
    EXPECT_EQ(first.dayText->text->text, "DAY 8");
    EXPECT_FALSE(first.question->ActiveSelf());  // claimed: shown in colour
    EXPECT_TRUE(f.daily().rewardsLst[1].question->ActiveSelf());
}

}  // namespace
