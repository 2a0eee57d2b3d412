/*
 * Checks how achievements gather points, reach tiers and pay coins. The fixture adds points one at
 * a time through Increase, and the tests claim rewards by achievement name, comparing the wallet
 * before and after each claim. Further tests feed points through game events, rebuild the game on
 * the same preferences, and import the lists of a legacy save file.
 */
#include <gtest/gtest.h>

#include "SaveFixture.hpp"
#include "TimedRewardsFixture.hpp"
#include "core/Crate.hpp"
#include "core/CratesManager.hpp"
#include "core/Discoveries.hpp"
#include "progression/achievements/Achievements.hpp"

namespace {

struct AchievementsFixture : TimedRewardsFixture {
    using TimedRewardsFixture::TimedRewardsFixture;
    Achievements& all() { return Get<Achievements>(); }
    // The result of Find is dereferenced unchecked, so the kind must be present in the scene's
    // list.
    Achievement& a(AchievementsEnum kind) { return *all().Find(kind); }
    void Points(AchievementsEnum kind, int n) {
        // One call per point makes the total pass through every value on the way; since tiers
        // unlock by equality, no target is jumped over.
        for (int i = 0; i < n; ++i) all().Increase(kind);
    }
    // Targets and rewards of a test: 5, 20, 50 points for 100, 1000, 10000 coins.
    void Simple(AchievementsEnum kind) {
        a(kind).Points = {5, 20, 50};
        a(kind).Rewards = {100, 1000, 10000};
    }
};

// Each tier is hit by equality, and each pays its own reward: the third pays the gold one, which
// its label showed (Rewards[1] until now).
TEST(AchievementsTest, TargetsFiveTwentyAndFiftyUnlockTheirTiersAndEachPaysItsOwnReward) {
    AchievementsFixture f;
    f.Simple(AchievementsEnum::TinySpender);
    struct Step {
        int points;  // total after this step
        int tier;
        bool available;
        double pays;  // collected right after
    };
    // Points are running totals, so the loop adds 4, 1, 14, 1, 29, 1 and 30. The rows just below a
    // target (4, 19, 49) show that nothing unlocks early, and 80 shows that nothing more comes
    // after the last tier.
    const Step steps[] = {{4, 0, false, 0}, {5, 1, true, 100}, {19, 1, false, 0}, {20, 2, true, 1000},
                          {49, 2, false, 0}, {50, 2, true, 10000}, {80, 2, false, 0}};
    int points = 0;
    for (const Step& s : steps) {
        f.Points(AchievementsEnum::TinySpender, s.points - points);
        points = s.points;
        Achievement& a = f.a(AchievementsEnum::TinySpender);
        EXPECT_EQ(a.currLevel, s.tier) << s.points;
        EXPECT_EQ(a.rewardAvailable, s.available) << s.points;
        const double before = f.wallet().TotalCoins;
        // The claim is tried on every row, so rows with nothing available also prove that a
        // refused claim pays 0. It also clears the flag: after the 100 coins at 5 points, the row
        // at 19 expects no reward.
        EXPECT_EQ(f.all().OnClick_GetReward("TinySpender"), s.available) << s.points;
        EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, s.pays) << s.points;
    }
    // currLevel stops at 2, as the row for 50 points shows, so the third tier is visible only in
    // TiersReached.
    EXPECT_EQ(f.a(AchievementsEnum::TinySpender).TiersReached(), 3);
    EXPECT_EQ(f.a(AchievementsEnum::TinySpender).RewardText->text->text, "DONE");
}

TEST(AchievementsTest, ATierReachedBeforeTheLastWasCollectedIsPaidToo) {
    AchievementsFixture f;
    f.Simple(AchievementsEnum::Unpacker);
    // Twenty points pass both 5 and 20 with no claim in between, so the single claim below owes
    // 100 + 1000 = 1100.
    f.Points(AchievementsEnum::Unpacker, 20);
    const double before = f.wallet().TotalCoins;
    EXPECT_TRUE(f.all().OnClick_GetReward("Unpacker"));
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, 1100);
    EXPECT_FALSE(f.all().OnClick_GetReward("Unpacker"));  // nothing available: nothing paid
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, 1100);
    EXPECT_FALSE(f.all().OnClick_GetReward("NoSuchAchievement"));
}

TEST(AchievementsTest, TheFirstDiscoveryCountsTwoAndTheGameEventsFeedTheirAchievements) {
    AchievementsFixture f;
    f.Simple(AchievementsEnum::MergeExplorer);
    // Four discoveries give 2 + 1 + 1 + 1 = 5 points, exactly the first target set by Simple.
    for (int i = 0; i < 4; ++i) Discoveries::Of(f.scene).Run(f.scene, i + 1);
    EXPECT_EQ(f.a(AchievementsEnum::MergeExplorer).currPoints, 5);
    EXPECT_TRUE(f.a(AchievementsEnum::MergeExplorer).rewardAvailable);
    EXPECT_TRUE(f.all().ExclamationGO->ActiveSelf());
    EXPECT_EQ(f.all().PopUpLabel->text->text, f.a(AchievementsEnum::MergeExplorer).LevelNames[1]);

    // Taps may have been counted already, so the check below measures the increase from here.
    const int taps = f.a(AchievementsEnum::GottaTapFast).currPoints;
    // With the drops stopped, the crates on the map during the count are not joined by new ones.
    f.StopBoxDrops();
    f.Get<CratesManager>().SpawnCrate(2, false);
    f.Frames(2);
    int opened = 0;
    for (Cell* c : f.scene.Get<Map>()->Cells)
        if (auto* box = dynamic_cast<Crate*>(c->Item())) {
            // Cells that are empty or hold something else are skipped, because the cast then gives
            // null. Each crate opened should add one point to Unpacker and one to GottaTapFast.
            box->OnClick_Unbox();
            ++opened;
        }
    f.Seconds(0.5);
    // Without at least one opened crate, the two equalities below could hold with nothing tested.
    ASSERT_GE(opened, 1);
    EXPECT_EQ(f.a(AchievementsEnum::Unpacker).currPoints, opened);
    EXPECT_EQ(f.a(AchievementsEnum::GottaTapFast).currPoints, taps + opened);

    const int passes = f.a(AchievementsEnum::LittleFarmer).currPoints;
    f.Play(2.1);
    EXPECT_GE(f.a(AchievementsEnum::LittleFarmer).currPoints, passes + 1);  // a pass every 2 s

    f.Spawn(2, 5);
    auto* minion = dynamic_cast<Minion*>(f.cell(5).Item());
    ASSERT_NE(minion, nullptr);
    // The merge event is raised directly, so the test needs no second minion to merge with.
    f.Get<MinionsManager>().OnMinionMerged(minion);
    EXPECT_EQ(f.a(AchievementsEnum::NoviceMerger).currPoints, 1);
}

TEST(AchievementsTest, PointsTiersAndOwedRewardsSurviveARestart) {
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
    // Declared outside the block so that the store outlives the first fixture and the second reads
    // what it left.
    platform::MemoryPrefs prefs;
    {
        AchievementsFixture f(&prefs, &clock);
        f.Points(AchievementsEnum::MysteryHero, 7);  // bronze at 5, not collected
        // Quit is sent while the scene still exists; the end of the block then destroys it before
        // the second game is built.
        f.scene.SendApplicationQuit();
    }
    AchievementsFixture again(&prefs, &clock);
    again.Frames(1);
    Achievement& a = again.a(AchievementsEnum::MysteryHero);
    EXPECT_EQ(a.currPoints, 7);
    EXPECT_EQ(a.currLevel, 1);
    EXPECT_TRUE(a.rewardAvailable);
    EXPECT_TRUE(again.all().ExclamationGO->ActiveSelf());
    const double before = again.wallet().TotalCoins;
    EXPECT_TRUE(again.all().OnClick_GetReward("MysteryHero"));
    // Simple is not applied here, so the amount is read from the achievement's own table instead
    // of being written as a number.
    EXPECT_DOUBLE_EQ(again.wallet().TotalCoins - before, a.Rewards[0]);
}

TEST(AchievementsTest, TheLegacyFilesListsAreReadByPositionWithLevelsKeptWithinZeroToTwo) {
    SaveFixture f;
    platform::nrbf::SaveData data;
    data.TotalCoins = 10;
    data.LastUnlockedMinionIndex = 3;
    // Entry i of each list belongs to AchievementsLst[i]. Levels 1, 7 and -3 become 1, 2 and 0,
    // and the negative points of the third entry become 0.
    data.AchievementsCurrLevelLst = {1, 7, -3};
    data.AchievementsCurrPointsLst = {6, 60, -5};
    data.AchievementsRewardAvailableLst = {true, false, false};
    // The file has to exist before Boot, which starts the game that reads it.
    f.WriteLegacyFile(data);
    f.Boot();
    f.Frames(2);
    Achievements& all = *f.scene->Get<Achievements>();
    const Achievement& first = all.AchievementsLst[0];
    EXPECT_EQ(first.currLevel, 1);
    EXPECT_EQ(first.currPoints, 6);
    EXPECT_TRUE(first.rewardAvailable);
    EXPECT_EQ(all.AchievementsLst[1].currLevel, 2);
    EXPECT_EQ(all.AchievementsLst[2].currLevel, 0);
    EXPECT_EQ(all.AchievementsLst[2].currPoints, 0);
    // Stored in the current save as well: the next start, from the preferences, keeps them.
    f.Seconds(3.5);
    ASSERT_TRUE(f.Saver().SaveToPreferences());
    f.Restart();
    f.Frames(2);
    // This log entry shows that the restart found both the legacy file and the preferences, so it
    // had a choice of source.
    EXPECT_TRUE(f.Logged(engine::LogLevel::Info, "user have saves in file and have player prefs saves"));
    const Achievement& kept = f.scene->Get<Achievements>()->AchievementsLst[0];
    EXPECT_EQ(kept.currPoints, 6);
    EXPECT_TRUE(kept.rewardAvailable);
}

}  // namespace
