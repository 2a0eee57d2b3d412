#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "ProgressionFixture.hpp"
#include "SaveFixture.hpp"
#include "ads/ArrowCollect.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/FeatureHooks.hpp"
#include "progression/LevelSystem.hpp"
#include "progression/SuperUpgrade.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeUIItem.hpp"

namespace {

using Levels::LevelsManager;

// Reads the live price, so expected rewards follow any change to the upgrade's cost. Both callers
// read it before the level-up is collected.
double WeaponsPrice(ProgressionFixture& f) {
    return f.upgrades().At(Upgrades::kBetterBoxesPosition)->UIItem->GetCurrentUpgradeCost();
}

TEST(PlayerLevelTest, ThresholdsGrowByTheFactorAndTheTableEndsAtLevel550) {
    ProgressionFixture f;
    auto& levels = f.levels();
    // The index is the current level, 0 to 550. The infinite last entry means no finite number of
    // points can raise a player past level 550.
    ASSERT_EQ(levels.points.size(), 551u);
    EXPECT_EQ(levels.points[0], 5000);
    EXPECT_EQ(levels.points[1], 22500);
    EXPECT_TRUE(std::isinf(levels.points[550]));

    levels.AddPoints(4999);
    EXPECT_FALSE(levels.allowLevelUp);
    // 4999 + 1 is exactly 5000, so reaching the threshold is enough; it need not be passed.
    levels.AddPoints(1);
    EXPECT_TRUE(levels.allowLevelUp);
    EXPECT_EQ(f.TextAt("Canvas/LevelBar/Label"), "LEVEL UP!");
    levels.OnClick_TapToLevelUp();
    levels.OnClick_Collect();
    // Points restart from 0 after collecting. Had the first 5000 carried over, this would make
    // 27499, past 22500, and the next check would fail.
    levels.AddPoints(22499);
    EXPECT_FALSE(levels.allowLevelUp);
    levels.AddPoints(1);
    EXPECT_TRUE(levels.allowLevelUp);
}

TEST(PlayerLevelTest, PointsProducedWhileALevelUpWaitsAreLost) {
    ProgressionFixture f;
    f.levels().AddPoints(6000);
    f.levels().AddPoints(3000);
    // The first 6000 is kept whole although it overshoots 5000; only the later 3000 is dropped.
    // Collecting then clears the surplus 1000 as well.
    EXPECT_EQ(f.levels().currentPoints, 6000);
    f.levels().OnClick_TapToLevelUp();
    f.levels().OnClick_Collect();
    EXPECT_EQ(f.levels().currentPoints, 0);
    EXPECT_EQ(f.levels().currentLevel, 1);
    // The label shows one more than currentLevel, so level 1 reads "level 2".
    EXPECT_EQ(f.TextAt("Canvas/LevelBar/Label"), "level 2");
}

TEST(PlayerLevelTest, CollectingPaysThirtyPercentOfTheWeaponsPriceAndAVideoThreeTimesThat) {
    for (bool video : {false, true}) {
        ProgressionFixture f;
        // With a price of 1000 this is 300 for a collect and 900 for a video.
        const double expected = WeaponsPrice(f) / 100 * 30 * (video ? 3 : 1);
        f.levels().AddPoints(5000);
        f.levels().OnClick_TapToLevelUp();
        f.Seconds(1);
        const double before = f.wallet().TotalCoins;
        if (video) {
            f.levels().OnClick_Watch();
            f.Seconds(0.6);
            f.scene.Get<VideoWatchedEffect>()->OnClick_Close();  // the coins come when it closes
        } else {
            f.levels().OnClick_Collect();
        }
        f.Seconds(3);  // the coin flies to the counter, which counts the reward in
        EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, expected) << (video ? "video" : "collect");
        EXPECT_EQ(f.levels().currentLevel, 1);
        EXPECT_FALSE(f.levels().IsPanelOpen());
    }
}

// The swinging arrow on the level-up panel: the zone picture the needle points at is the
// multiplier shown and paid, x4 straight up in the middle, x3 beside it, x2 at the edges.
TEST(PlayerLevelTest, TheArrowPaysTheZoneItPointsAt) {
    ProgressionFixture f;
    auto& levels = f.levels();
    levels.arrowMultiplierEnabled = true;
    engine::Node* scale = f.scene.Find("Canvas/LevelUpPanel/Window/ArrowScale");
    ASSERT_NE(scale, nullptr);
    scale->SetActive(true);
    levels.AddPoints(5000);
    levels.OnClick_TapToLevelUp();
    const engine::Node* pivot = scale->Find("Pivot");
    const engine::Node* needle = scale->Find("Pivot/Arrow");
    ASSERT_TRUE(pivot && needle);
    // Indexed by the number in the zone's node name, Zone0 to Zone4, with Zone2 in the middle.
    const int expected[] = {2, 3, 4, 3, 2};
    EXPECT_EQ(scale->Find("Zone2")->rotation, 0) << "the middle zone points straight up";
    std::set<int> seen;
    for (int frame = 0; frame < 80; ++frame) {  // 2 s: there and back and out again
        f.Frames(1);
        // The needle is a child of the pivot, so its own rotation adds to the pivot's.
        const float pointing = pivot->rotation + needle->rotation;  // 0 = up, as the pictures
        int under = -1;
        for (int i = 0; i < 5; ++i) {
            const engine::Node* zone = scale->Find("Zone" + std::to_string(i));
            ASSERT_NE(zone, nullptr);
            // Half the angle the zone covers, taking its width as a chord and its height as the
            // radius: equal width and height give asin(0.5), 30 degrees to either side.
            const float half = std::asin(zone->sizeDelta.x / (2 * zone->sizeDelta.y)) * 180 / 3.14159265f;
            // On a border shared by two zones the later index wins, because the loop does not stop
            // at the first match.
            if (std::fabs(pointing - zone->rotation) <= half) under = i;
        }
        ASSERT_GE(under, 0) << "the needle left the fan at " << pivot->rotation;
        EXPECT_EQ(levels.arrowCollect->multiplier, expected[under]) << pivot->rotation;
        EXPECT_EQ(f.TextAt("Canvas/LevelUpPanel/Window/ArrowScale/Multiplier"),
                  "X" + std::to_string(expected[under]));
        seen.insert(expected[under]);
    }
    // Proves the arrow really swung through all the multipliers; one stuck in a single zone would
    // pass every check inside the loop.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

// A level-0 player above minion level 3 is placed at that level / 1.3 (single precision,
// truncated), never beyond the table; a player with a level keeps it.
TEST(PlayerLevelTest, AnOldPlayerIsPlacedByTheLastUnlockedMinionLevel) {
    struct Case {
        int lastUnlocked;
        int levelBefore;
        int levelAfter;
    };
    // 10 / 1.3 is 7.69 and becomes 7; 4 / 1.3 is 3.08 and becomes 3. Level 3 is not above the
    // limit, so it stays at 0 rather than 2. The million would give 769230 and is held at the last
    // level.
    for (const Case& c : {Case{13, 0, 10}, Case{10, 0, 7}, Case{3, 0, 0}, Case{4, 0, 3}, Case{13, 2, 2},
                          Case{1'000'000, 0, LevelsManager::kLastLevel}}) {
        ProgressionFixture f;
        f.minions().LastUnlockedMinion = c.lastUnlocked;
        f.levels().currentLevel = c.levelBefore;
        f.levels().OldPlayerRule();
        EXPECT_EQ(f.levels().currentLevel, c.levelAfter) << c.lastUnlocked << " " << c.levelBefore;
    }
    ProgressionFixture f;
    f.minions().LastUnlockedMinion = 13;
    f.levels().OldPlayerRule();
    // The rule must refresh the bar too, not just the number: level 10 shows as "level 11".
    EXPECT_EQ(f.TextAt("Canvas/LevelBar/Label"), "level 11");
}

// The super upgrade adds half its power; a power of 1 adds none but still drops the waiting
// level-up and empties the bar.
TEST(PlayerLevelTest, ASuperUpgradeAddsHalfItsPowerInLevelsAndEmptiesTheBar) {
    struct Case {
        int power;
        int levels;
    };
    // Half is rounded down, so 7 gives 3 and 1 gives 0. If the waiting level-up were collected as
    // well, each result would be one higher.
    for (const Case& c : {Case{10, 5}, Case{7, 3}, Case{1, 0}}) {
        ProgressionFixture f;
        f.levels().AddPoints(5000);  // a waiting level-up is dropped with its reward
        auto* super = f.scene.Get<Upgrades::SuperUpgrade>();
        ASSERT_NE(super, nullptr);
        // Set before the handler below runs, since the levels it adds depend on this power.
        super->Power = c.power;
        f.upgrades().At(Upgrades::kFasterBoxesPosition)->UIItem->OnVideoWatched();
        EXPECT_EQ(f.levels().currentLevel, c.levels) << c.power;
        EXPECT_EQ(f.levels().currentPoints, 0);
        EXPECT_FALSE(f.levels().allowLevelUp);
        EXPECT_EQ(f.levels().progressbar->image->fillAmount, 0);
    }
}

// A level-up video whose level-up is gone when its reward comes (collected in the same frame,
// or raised by a super upgrade while it played) pays nothing more and raises nothing more.
TEST(PlayerLevelTest, AVideoRewardAfterTheLevelUpIsGonePaysNothing) {
    for (bool bySuperUpgrade : {false, true}) {
        ProgressionFixture f;
        const double reward = WeaponsPrice(f) / 100 * 30;
        f.levels().AddPoints(5000);
        f.levels().OnClick_TapToLevelUp();
        f.Seconds(1);
        const double before = f.wallet().TotalCoins;
        f.levels().OnClick_Watch();  // the video plays on the next frame
        // Both branches use up the level-up after the video was asked for but before a frame lets
        // it play, so its reward arrives with nothing left to pay for.
        if (bySuperUpgrade)
            f.levels().IncreaseCurrentLevelBy(5);
        else
            f.levels().OnClick_Collect();
        f.Seconds(0.6);
        EXPECT_FALSE(f.scene.Get<VideoWatchedEffect>()->IsShowing());
        f.Seconds(3);
        // Without this check the test would also pass if the video had never finished.
        EXPECT_EQ(f.adsManager().RewardsGranted(), 1) << "the video itself was watched";
        // A late reward that still counted would make these 6 and 2.
        EXPECT_EQ(f.levels().currentLevel, bySuperUpgrade ? 5 : 1);
        EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, bySuperUpgrade ? 0 : reward);
    }
}

TEST(PlayerLevelTest, LevelsStayInsideTheTable) {
    ProgressionFixture f;
    f.levels().IncreaseCurrentLevelBy(1000);
    EXPECT_EQ(f.levels().currentLevel, LevelsManager::kLastLevel);
    // The level is already 550, so a plain int addition would overflow before any clamp could act.
    f.levels().IncreaseCurrentLevelBy(std::numeric_limits<int>::max());
    EXPECT_EQ(f.levels().currentLevel, LevelsManager::kLastLevel);
    // Points come first and the level second: NaN points become 0 and level 9000 is cut to 550. In
    // the call further down, level -3 is raised to 0.
    hooks::SetPlayerLevel(f.scene, std::numeric_limits<double>::quiet_NaN(), 9000);
    EXPECT_EQ(f.levels().currentLevel, LevelsManager::kLastLevel);
    EXPECT_EQ(f.levels().currentPoints, 0);
    hooks::SetPlayerLevel(f.scene, 10, -3);
    EXPECT_EQ(f.levels().currentLevel, 0);
}

TEST(PlayerLevelTest, SwitchedOffTheBarHidesCountsNothingAndTheSaveStoresZero) {
    ProgressionFixture f;
    f.levels().SetCurrentLevel(4);
    f.levels().SetCurrentPoints(300);
    f.levels().DisableLevels();
    f.levels().AddPoints(5000);
    EXPECT_FALSE(f.scene.Find("Canvas/LevelBar")->ActiveSelf());
    // The live points survive the switch-off; only what is handed to the save, read below, becomes
    // zero.
    EXPECT_EQ(f.levels().currentPoints, 300);
    auto stored = hooks::PlayerLevel(f.scene);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 0);
    EXPECT_EQ(stored->points, 0);
}

TEST(PlayerLevelTest, ProducedCoinsAreExperience) {
    ProgressionFixture f;
    f.minions().SpawnMinionExecute(*f.scene.Get<Map>()->CellAt(0), 0, 0.f);
    f.Seconds(4.1);
    EXPECT_GT(f.levels().currentPoints, 0);
    // One coin gives one point. The two totals match only while both start at 0 and no level-up is
    // waiting, as points stop counting then.
    EXPECT_DOUBLE_EQ(f.levels().currentPoints, f.wallet().TotalCoins);
}

TEST(BoardLevelTest, ASavedBoardLevelOf3SendsFourLevelUpsAndANewPlayerHasLevel0) {
    ProgressionFixture f;
    auto& board = *f.scene.Get<LevelSystem>();
    EXPECT_EQ(board.CurrentLevel, 0);
    hooks::SetBoardLevel(f.scene, 3, 12);
    EXPECT_EQ(board.LevelUpsSentOnLoad(), 4);
    // The stored progress is kept as given; the four level-ups sent on load do not use it up.
    EXPECT_EQ(board.CurrentProgress, 12);
    hooks::SetBoardLevel(f.scene, 2'000'000'000, 0);  // damage: bounded, not two billion calls
    EXPECT_EQ(board.CurrentLevel, LevelSystem::kMaxBoardLevel);
}

}  // namespace

namespace {

// A bar full when the game went away calls for the level-up at once after the restart, and a
// part-filled one shows its fill, even before any weapon has produced again.
TEST(PlayerLevelRestartTest, TheBarComesBackAsItWasLeft) {
    struct Case {
        double points;
        bool full;
        float fill;
    };
    for (const Case& c : {Case{7000, true, 1.f}, Case{2500, false, 0.5f}}) {
        SaveFixture f;
        f.Boot();
        f.Seconds(4);
        auto* levels = f.scene->Get<Levels::LevelsManager>();
        levels->SetCurrentLevel(0);
        levels->SetCurrentPoints(c.points);
        f.Restart();
        f.Seconds(4);  // an empty board: nothing produces
        levels = f.scene->Get<Levels::LevelsManager>();
        const engine::Node* label = f.scene->Find("Canvas/LevelBar/Label");
        const engine::Node* fill = f.scene->Find("Canvas/LevelBar/Fill");
        ASSERT_TRUE(label && fill);
        EXPECT_EQ(levels->allowLevelUp, c.full) << c.points;
        EXPECT_EQ(label->text->text == "LEVEL UP!", c.full) << label->text->text;
        EXPECT_FLOAT_EQ(fill->image->fillAmount, c.fill);
        EXPECT_EQ(levels->IsLevelUpAvailable(), c.full);
    }
}

}  // namespace
