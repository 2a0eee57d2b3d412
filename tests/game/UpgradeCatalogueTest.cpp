/*
 * Checks the numbers behind the upgrades: multipliers, storm intervals, offline production and
 * random chances. An upgrade is added to a bare scene, its level is set directly or loaded from
 * the stored preferences during the first frame, and its accessor is compared with a worked value.
 * The chance accessors are random, so they are judged by their hit rate over many draws.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.hpp"
#include "engine/Scene.hpp"
#include "progression/DoubledBoxes.hpp"
#include "progression/ExtraTierBox.hpp"
#include "progression/MoreGems.hpp"
#include "progression/MoreGold.hpp"
#include "progression/MoreStorms.hpp"
#include "progression/OfflineProduction.hpp"

namespace {

using Upgrades::Currency;

TEST(UpgradeCatalogue, MoreGoldAccumulatesInSinglePrecision) {
    GameFixture f;
    auto& gold = f.scene.Add<Upgrades::MoreGold>();
    gold.CurrentLevel = 10;
    // Repeats the ten float additions, because 1 + 10 * 0.05f in one step may round differently in
    // the last bit and the comparison is exact.
    float expected = 1.f;
    for (int i = 0; i < 10; ++i) expected += 0.05f;
    EXPECT_EQ(gold.GetGoldPrestigeMultiplier(), expected);  // bit for bit
    EXPECT_FLOAT_EQ(gold.GetGoldPrestigeMultiplier(), 1.5f);
    // The rounding errors leave the sum close to 1.5 but not on it, which a sum in double would
    // hide.
    EXPECT_NE(static_cast<double>(gold.GetGoldPrestigeMultiplier()), 1.5);  // not a double sum
}

struct StormCase {
    int passed;
    int level;
    float seconds;
};

class MoreStormsInterval : public ::testing::TestWithParam<StormCase> {};

TEST_P(MoreStormsInterval, TakesSixSecondsPerLevelOffTheBaseOfThePassedStorms) {
    GameFixture f;
    // The values must be stored before the upgrade is added, since the frame that follows is when
    // it loads them.
    f.prefs.SetInt("UpgradeMoreStormsLevel", GetParam().level);
    f.prefs.SetInt("PassedStormsCount", GetParam().passed);
    auto& storms = f.scene.Add<Upgrades::MoreStorms>();
    f.Frames(1);
    EXPECT_FLOAT_EQ(storms.GetTimeBetweenStorms(), GetParam().seconds);
}

// The base is 180 s with no storm passed, 240 after one and 300 from two on, less 6 s per level:
// 240 - 5 * 6 = 210. A count of -1 gives a base of 0, and the result may go negative: 0 - 12 =
// -12.
INSTANTIATE_TEST_SUITE_P(Bases, MoreStormsInterval,
                         ::testing::Values(StormCase{0, 5, 150}, StormCase{0, 0, 180},
                                           StormCase{1, 5, 210}, StormCase{2, 1, 294},
                                           StormCase{7, 0, 300}, StormCase{-1, 2, -12}));

TEST(UpgradeCatalogue, AStormCountSurvivesAResetAndIsStoredWhenAStormEnds) {
    GameFixture f;
    auto& storms = f.scene.Add<Upgrades::MoreStorms>();
    f.Frames(1);
    // Buying a level first gives the reset something to undo. The count must stay at 1, so the
    // interval ends at the 240 s base.
    storms.OnUpgradeBought();
    storms.OnStormEnded();
    storms.ResetUpgrade();
    EXPECT_EQ(storms.CurrentLevel, 0);
    EXPECT_EQ(storms.passedStormsCount, 1);
    EXPECT_EQ(f.prefs.GetInt("PassedStormsCount"), 1);
    EXPECT_FLOAT_EQ(storms.GetTimeBetweenStorms(), 240);
}

TEST(UpgradeCatalogue, OfflineProductionPercentAndPeriod) {
    GameFixture f;
    auto& coins = f.scene.Add<Upgrades::OfflineProduction>(Currency::Coins);
    auto& gems = f.scene.Add<Upgrades::OfflineProduction>(Currency::Gems);
    // The two currencies use separate keys, so their levels do not overwrite each other in the
    // store.
    EXPECT_EQ(coins.Key(), "UpgradeOfflineProductionLevel");
    EXPECT_EQ(gems.Key(), "GemsOnlineProduction");
    EXPECT_EQ(coins.GetCurrentOfflineProductionMultiplier(), 10);
    coins.CurrentLevel = -3;
    // A negative level counts as level 0 and does not take the percentage below 10.
    EXPECT_EQ(coins.GetCurrentOfflineProductionMultiplier(), 10);
    coins.CurrentLevel = 7;
    EXPECT_EQ(coins.GetCurrentOfflineProductionMultiplier(), 17);
    gems.CurrentLevel = 4;
    EXPECT_FLOAT_EQ(gems.GetCurrentOfflinePeriod(), 14400);
}

struct ChanceCase {
    const char* name;
    // Adds the upgrade at a level to the scene and answers its chance accessor.
    std::function<std::function<bool()>(engine::Scene&, int level)> make;
    int level;
    double expected;  // (threshold + 1) / 100 for a whole threshold
};

class ChanceAccessors : public ::testing::TestWithParam<ChanceCase> {};

// 20000 draws from the scene's seeded source land within a point of the rule's chance.
TEST_P(ChanceAccessors, SucceedWhenTheDrawIsAtMostTheThreshold) {
    // The fixed seed makes the draws the same on every run, so the test cannot fail by chance now
    // and then.
    GameFixture f(11);
    // The returned function points into the scene, so it may only be called while f lives.
    std::function<bool()> draw = GetParam().make(f.scene, GetParam().level);
    int hits = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) hits += draw() ? 1 : 0;
    // For the highest chance here, 0.26, the spread over 20000 draws is about 0.003, so a
    // tolerance of 0.01 leaves ample room.
    EXPECT_NEAR(static_cast<double>(hits) / draws, GetParam().expected, 0.01) << GetParam().name;
}

// T is deduced from the accessor, and the constructor arguments are copied into the closure
// because it runs long after this call returns.
template <typename T, typename... Args>
std::function<std::function<bool()>(engine::Scene&, int)> Draw(bool (T::*accessor)(),
                                                               Args... args) {
    return [=](engine::Scene& scene, int level) {
        T* made = &scene.Add<T>(args...);
        made->CurrentLevel = level;
        return std::function<bool()>([made, accessor] { return (made->*accessor)(); });
    };
}

// A draw equal to the threshold still succeeds, so a threshold of 5 gives 6 chances in 100. That
// is why both box upgrades start at 0.06 and a threshold of 0 still gives 0.01.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ChanceAccessors,
    ::testing::Values(
        ChanceCase{"doubled boxes at 0", Draw(&Upgrades::DoubledBoxes::CanSpawnDoubleBox), 0, 0.06},
        ChanceCase{"doubled boxes at 10", Draw(&Upgrades::DoubledBoxes::CanSpawnDoubleBox), 10,
                   0.11},
        ChanceCase{"extra tier at 0", Draw(&Upgrades::ExtraTierBox::CanSpawnExtraTierBox), 0, 0.06},
        ChanceCase{"extra tier at 20", Draw(&Upgrades::ExtraTierBox::CanSpawnExtraTierBox), 20,
                   0.26},
        ChanceCase{"coins gems at 0", Draw(&Upgrades::MoreGems::CanSpawnRandomGem, Currency::Coins),
                   0, 0.01},
        ChanceCase{"gems gems at 3", Draw(&Upgrades::MoreGems::CanSpawnRandomGem, Currency::Gems),
                   3, 0.12}));

}  // namespace
