#include <gtest/gtest.h>

#include "ScriptFixture.hpp"

namespace {

using TimedRewardsScriptTest = ScriptFixture;

// Quit with minions on the board, start again half an hour later: the panel pays 20 minutes,
// and three times that after a video.
TEST_F(TimedRewardsScriptTest, AReturnAfterHalfAnHourPaysTheCappedAmountTripledByAVideo) {
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":4,"cell":0}
{"cmd":"dev","action":"spawn","level":6,"cell":5}
{"cmd":"advance","seconds":5}
{"cmd":"quit"}
{"cmd":"clock","advance_seconds":1800}
{"cmd":"restart"}
{"cmd":"advance","seconds":8}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/WelcomeBackPanel/Window/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/WelcomeBackDoubledPanel/Window/CollectButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    const auto& welcome = dumps[0]["timedRewards"]["welcomeBack"];
    ASSERT_TRUE(welcome["panelOpen"].get<bool>());
    EXPECT_GE(welcome["lastAbsenceSeconds"].get<int>(), 1800);
    EXPECT_EQ(dumps[0]["texts"]["Canvas/WelcomeBackPanel/Window/TimePeriod"], "0h:30m:05s");
    const double base = welcome["earnedCoins"].get<double>();
    EXPECT_GT(base, 0);
    const auto& doubled = dumps[1]["timedRewards"]["welcomeBack"];
    EXPECT_TRUE(doubled["doubledPanelOpen"].get<bool>());
    EXPECT_DOUBLE_EQ(doubled["earnedCoins"].get<double>(), 3 * base);
    EXPECT_FALSE(dumps[2]["timedRewards"]["welcomeBack"]["doubledPanelOpen"].get<bool>());
}

// An hour of scripted play: every timed reward runs its cycle.
TEST_F(TimedRewardsScriptTest, AnHourOfPlayRunsEveryTimedReward) {
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"set_pref","key":"UserGotFreeCoinsAtLeastOnce","int":1}
{"cmd":"dev","action":"spawn","level":7,"cell":0}
{"cmd":"advance","seconds":5}
{"cmd":"dev","action":"timer_now","name":"free_coins"}
{"cmd":"dev","action":"timer_now","name":"coins_box"}
{"cmd":"dev","action":"timer_now","name":"mystery_box"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/DoubleProductionButton"}
{"cmd":"tap","node":"Canvas/DoubleProductionPanel/Window/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"timer_now","name":"gem_storm"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"advance","seconds":3600}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    const auto& first = dumps[0]["timedRewards"];
    EXPECT_TRUE(first["freeCoins"]["available"].get<bool>());
    EXPECT_EQ(first["coinsBox"]["crates"], 1);
    EXPECT_EQ(first["mysteryBox"]["crates"], 1);
    const auto& second = dumps[1]["timedRewards"];
    EXPECT_TRUE(second["doubleProduction"]["running"].get<bool>());
    ASSERT_FALSE(second["gemStorm"]["gems"].empty());
    EXPECT_TRUE(second["gemStorm"]["gems"][0]["node"].get<std::string>().starts_with("Canvas/GemsRain/Gem"));
    EXPECT_EQ(second["gemStorm"]["gems"][0]["at"].size(), 2u);
    // An hour later: an hour of the two-hour boost is left, the storm came back, the timers count.
    const auto& later = dumps[2]["timedRewards"];
    EXPECT_NEAR(later["doubleProduction"]["secondsLeft"].get<double>(), 3600, 10);
    EXPECT_GT(later["gemStorm"]["secondsLeft"].get<double>(), 0);
    EXPECT_TRUE(later["coinsBox"]["counting"].get<bool>());
    EXPECT_TRUE(later["mysteryBox"]["counting"].get<bool>());
}

}  // namespace
