#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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
{"cmd":"advance","seconds":4}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    const auto& welcome = dumps[0]["timedRewards"]["welcomeBack"];
    ASSERT_TRUE(welcome["panelOpen"].get<bool>());
    EXPECT_GE(welcome["lastAbsenceSeconds"].get<int>(), 1800);
    EXPECT_EQ(dumps[0]["texts"]["Canvas/WelcomeBackPanel/Window/TimePeriod"], "0h:30m:05s");
    const double base = welcome["earnedCoins"].get<double>();
    // 20 minutes of a production pass every 2 s, paid at a tenth: S x 1200 / 10, S = 2 x CoinsSec.
    EXPECT_EQ(welcome["capSeconds"], 1200);
    EXPECT_NEAR(base, 2 * dumps[0]["CoinsSec"].get<double>() * 1200 / 10, 1e-9 * base);
    const auto& doubled = dumps[1]["timedRewards"]["welcomeBack"];
    EXPECT_TRUE(doubled["doubledPanelOpen"].get<bool>());
    EXPECT_DOUBLE_EQ(doubled["earnedCoins"].get<double>(), 3 * base);
    EXPECT_FALSE(dumps[2]["timedRewards"]["welcomeBack"]["doubledPanelOpen"].get<bool>());
    EXPECT_GE(dumps[2]["TotalCoins"].get<double>() - dumps[1]["TotalCoins"].get<double>(), 3 * base);
}

// The app goes to the background with the welcome-back panel open: its amount is credited then,
// the panel stays open, and the video after the return pays only what the x3 adds.
TEST_F(TimedRewardsScriptTest, APauseWithTheWelcomeBackPanelOpenCreditsItsAmountOnce) {
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":6,"cell":0}
{"cmd":"advance","seconds":5}
{"cmd":"dev","action":"set_time_away","seconds":1800}
{"cmd":"advance","seconds":3.5}
{"cmd":"dump"}
{"cmd":"pause"}
{"cmd":"dump"}
{"cmd":"resume"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/WelcomeBackPanel/Window/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/WelcomeBackDoubledPanel/Window/CollectButton"}
{"cmd":"advance","seconds":4}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 5u);
    const double base = dumps[0]["timedRewards"]["welcomeBack"]["earnedCoins"].get<double>();
    ASSERT_GT(base, 0);
    EXPECT_DOUBLE_EQ(dumps[0]["timedRewards"]["welcomeBack"]["owed"].get<double>(), base);
    const auto& paused = dumps[1];
    EXPECT_TRUE(paused["timedRewards"]["welcomeBack"]["panelOpen"].get<bool>());
    EXPECT_DOUBLE_EQ(paused["timedRewards"]["welcomeBack"]["owed"].get<double>(), 0);
    EXPECT_NEAR(paused["TotalCoins"].get<double>() - dumps[0]["TotalCoins"].get<double>(), base, 1e-9 * base);
    EXPECT_TRUE(dumps[2]["timedRewards"]["welcomeBack"]["panelOpen"].get<bool>());
    EXPECT_DOUBLE_EQ(dumps[2]["TotalCoins"].get<double>(), paused["TotalCoins"].get<double>());
    EXPECT_DOUBLE_EQ(dumps[3]["timedRewards"]["welcomeBack"]["owed"].get<double>(), 2 * base);
    // The last 5 s produce a few passes on top; never a second base amount.
    const double added = dumps[4]["TotalCoins"].get<double>() - dumps[3]["TotalCoins"].get<double>();
    EXPECT_GE(added, 2 * base);
    EXPECT_LT(added, 3 * base);
    EXPECT_DOUBLE_EQ(dumps[4]["timedRewards"]["welcomeBack"]["owed"].get<double>(), 0);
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

namespace {

// A scripted player for an hour without shortcuts: every few seconds it merges pairs, opens the
// timed crates that dropped, closes their panels and taps the falling gems.
struct HourOfPlay {
    sim::HeadlessHost host;
    std::stringstream out;
    sim::ScriptRunner runner{host, out};
    int line = 0;
    std::string lastError;  // of the last refused command

    explicit HourOfPlay(const sim::HostOptions& options) : host(options) {}

    // A command that the game may refuse (a node gone meanwhile) answers false.
    bool Do(const nlohmann::json& command) {
        try {
            runner.Execute(command, ++line);
            return true;
        } catch (const std::exception& e) {
            lastError = e.what();
            return false;
        }
    }
    void Advance(double seconds) { Do({{"cmd", "advance"}, {"seconds", seconds}}); }
    bool Tap(const std::string& node) { return Do({{"cmd", "tap"}, {"node", node}}); }
    // The pinata comes on a timer of its own and covers the screen: break it and take it.
    // Answers the dump after the take: a gem storm that waited for the pinata falls right then.
    nlohmann::json TakePinata(nlohmann::json dump) {
        auto shown = [](const nlohmann::json& d) {
            for (const auto& panel : d["active"])
                if (panel == "Canvas/PinataScreen") return true;
            return false;
        };
        for (int tries = 0; tries < 5 && shown(dump); ++tries) {
            Do({{"cmd", "dev"}, {"action", "pinata_tap"}, {"taps", 7}});
            Advance(2);
            Do({{"cmd", "dev"}, {"action", "pinata_take"}});
            Advance(2);
            dump = Dump();
        }
        return dump;
    }
    nlohmann::json Dump() {
        out.str("");
        out.clear();
        Do({{"cmd", "dump"}});
        return nlohmann::json::parse(out.str());
    }
};

// Caught and watched, the flying item's coins wait in the reward panel; a quit with the panel open
// credits and saves them, and the next start finds them once.
TEST_F(TimedRewardsScriptTest, AQuitWithTheFlyingItemsPanelOpenKeepsItsCoins) {
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":1,"cell":0}
{"cmd":"dev","action":"spawn","level":1,"cell":1}
{"cmd":"advance","seconds":0.5}
{"cmd":"drag_cell","from":1,"to":0}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"timer_now","name":"flying_item"}
{"cmd":"frames","n":2}
{"cmd":"tap","node":"Canvas/FlyingItem"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"quit"}
{"cmd":"restart"}
{"cmd":"dump"}
{"cmd":"advance","seconds":6}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    const auto& caught = dumps[0];
    bool panel = false;
    for (const auto& path : caught["active"]) panel |= path == "Canvas/VideoWatchedEffect";
    ASSERT_TRUE(panel);
    const double owed = caught["timedRewards"]["flyingItem"]["owed"];
    ASSERT_GT(owed, 0);
    const double stored = std::stod(dumps[1]["prefs"]["TotalCoins"].get<std::string>());
    EXPECT_NEAR(stored, caught["TotalCoins"].get<double>() + owed, 1e-6 * stored);
    const auto& later = dumps[2];
    EXPECT_EQ(later["timedRewards"]["flyingItem"]["owed"], 0.0);
    for (const auto& path : later["active"]) EXPECT_NE(path, "Canvas/VideoWatchedEffect");
    // Six seconds of one minion's production on top, not a second reward.
    EXPECT_GE(later["TotalCoins"].get<double>(), stored);
    EXPECT_LT(later["TotalCoins"].get<double>(), stored + owed / 2);
}

}  // namespace

TEST_F(TimedRewardsScriptTest, InAScriptedHourEveryTimedRewardRunsItsCycle) {
    sim::HostOptions options;
    options.dataDir = dir.string();
    options.date = "2026-01-02T03:04:05Z";
    options.simulateAds = true;
    HourOfPlay play(options);
    play.Advance(1.5);
    // The level index 7 reached below would drop the cards event's box, a minigame of its own that
    // this hour leaves out: a made upgrade prestige keeps it away.
    play.Do({{"cmd", "dev"}, {"action", "set_pref"}, {"key", "UpgradePrestigesCounter"}, {"int", 1}});
    // The first level-7 minion found opens the coins box, the mystery box and the free coins.
    play.Do({{"cmd", "dev"}, {"action", "spawn"}, {"level", 6}, {"cell", 0}});
    play.Do({{"cmd", "dev"}, {"action", "spawn"}, {"level", 6}, {"cell", 1}});
    play.Advance(0.5);
    play.Do({{"cmd", "drag_cell"}, {"from", 1}, {"to", 0}});
    play.Advance(3);
    play.Tap("Canvas/NewMinionScreen");
    play.Advance(1);
    auto d = play.Dump();
    ASSERT_EQ(d["LastUnlockedMinion"], 7);

    // Free coins: a new player's first claim pays 180 s of production, the next comes in 2 hours.
    ASSERT_TRUE(d["timedRewards"]["freeCoins"]["available"].get<bool>());
    ASSERT_TRUE(play.Tap("Canvas/FreeCoinsButton"));
    d = play.Dump();
    const double freeReward = d["timedRewards"]["freeCoins"]["reward"];
    EXPECT_DOUBLE_EQ(freeReward, 180 * d["CoinsSec"].get<double>());
    const double beforeClaim = d["TotalCoins"];
    ASSERT_TRUE(play.Tap("Canvas/FreeCoinsPanel/Window/ClaimButton"));
    d = play.Dump();
    EXPECT_NEAR(d["TotalCoins"].get<double>() - beforeClaim, freeReward, d["CoinsSec"].get<double>() * 2);
    EXPECT_FALSE(d["timedRewards"]["freeCoins"]["available"].get<bool>());
    EXPECT_NEAR(d["timedRewards"]["freeCoins"]["secondsLeft"].get<double>(), 7200, 1);
    play.Tap("Canvas/FreeCoinsPanel/Window/CloseButton");

    // Double production: one video gives two hours, the watch button hides until the last 5 minutes.
    ASSERT_TRUE(play.Tap("Canvas/DoubleProductionButton"));
    ASSERT_TRUE(play.Tap("Canvas/DoubleProductionPanel/Window/WatchButton"));
    play.Advance(1);
    d = play.Dump();
    EXPECT_TRUE(d["timedRewards"]["doubleProduction"]["running"].get<bool>());
    EXPECT_NEAR(d["timedRewards"]["doubleProduction"]["secondsLeft"].get<double>(), 7200, 2);
    EXPECT_FALSE(d["timedRewards"]["doubleProduction"]["watchButtonShown"].get<bool>());
    play.Tap("Canvas/DoubleProductionPanel/Window/CloseButton");

    int coinsBoxes = 0, mysteryBoxes = 0, storms = 0, gemsTapped = 0;
    double gemsGained = 0;
    bool raining = false;
    const double start = play.Dump()["time"];
    for (;;) {
        play.Advance(4);
        d = play.Dump();
        if (d["time"].get<double>() >= start + 3600) break;
        d = play.TakePinata(d);
        const auto& timed = d["timedRewards"];
        if (timed["gemStorm"]["raining"].get<bool>() && !raining) ++storms;
        raining = timed["gemStorm"]["raining"].get<bool>();
        if (!timed["gemStorm"]["gems"].empty()) {
            int tapped = 0;
            for (const auto& gem : timed["gemStorm"]["gems"]) tapped += play.Tap(gem["node"]);
            gemsTapped += tapped;
            gemsGained += play.Dump()["TotalGems"].get<double>() - d["TotalGems"].get<double>();
        }
        std::map<int, std::vector<int>> byLevel;
        for (const auto& cell : d["cells"]) {
            const std::string item = cell["item"].is_string() ? cell["item"].get<std::string>() : "";
            const std::string path = "Canvas/Board/Cell" + std::to_string(cell["index"].get<int>()) + "/" + item;
            // The flying item may cross a crate just as it is tapped and take the tap: such a crate
            // is tapped again on the next round.
            auto opens = [&play](const nlohmann::json& dump, const char* panel) {
                for (const auto& shown : dump["active"])
                    if (shown == panel) return true;
                return false;
            };
            if (item == "CoinsBoxCrate" && play.Tap(path) && opens(play.Dump(), "Canvas/CoinsBoxPanel")) {
                const auto opened = play.Dump();
                ++coinsBoxes;
                EXPECT_NEAR(opened["timedRewards"]["coinsBox"]["lastReward"].get<double>(),
                            40 * opened["CoinsSec"].get<double>(), 1e-6 * opened["CoinsSec"].get<double>() * 40);
                play.Tap("Canvas/CoinsBoxPanel/Window/CloseButton");
                play.Advance(0.6);
            } else if (item == "MysteryBoxCrate" && play.Tap(path) && opens(play.Dump(), "Canvas/MysteryBoxPanel")) {
                ++mysteryBoxes;
                play.Advance(1.1);  // its close button shows after 1 s
                const auto offer = play.Dump()["timedRewards"]["mysteryBox"];
                EXPECT_TRUE(offer["panelOpen"].get<bool>());
                EXPECT_GE(offer["minion"].get<int>(), 1);
                EXPECT_TRUE(play.Tap("Canvas/MysteryBoxPanel/Window/CloseButton"));
                play.Advance(0.6);
            } else if (item == "box") {
                play.Tap("Canvas/Board/Cell" + std::to_string(cell["index"].get<int>()));
            } else if (item == "minion" && cell["level"].is_number()) {
                byLevel[cell["level"].get<int>()].push_back(cell["index"].get<int>());
            }
        }
        int merges = 0;
        for (const auto& [level, cells] : byLevel)
            for (std::size_t i = 0; i + 1 < cells.size() && merges < 3; i += 2, ++merges)
                play.Do({{"cmd", "drag_cell"}, {"from", cells[i]}, {"to", cells[i + 1]}});
        play.Do({{"cmd", "dev"}, {"action", "close_video_effect"}});
    }
    d = play.Dump();
    const auto& timed = d["timedRewards"];
    // 220 s between coins boxes, 100 s between mystery boxes (280 is shortened), a storm every
    // 180 s on the more-storms interval, each of its gems worth one gem.
    EXPECT_GE(coinsBoxes, 15);
    EXPECT_LE(coinsBoxes, 17);
    EXPECT_GE(mysteryBoxes, 32);
    EXPECT_LE(mysteryBoxes, 37);
    EXPECT_EQ(timed["mysteryBox"]["interval"], 100);
    EXPECT_GE(storms, 15);
    EXPECT_LE(storms, 20);
    EXPECT_GE(gemsGained, storms);
    EXPECT_GT(gemsTapped, 0);

    // An hour (and the seconds spent in panels) into the boost and the free coins' wait: both
    // count down together on the wall clock.
    const double boostLeft = timed["doubleProduction"]["secondsLeft"];
    const double freeLeft = timed["freeCoins"]["secondsLeft"];
    EXPECT_GT(boostLeft, 3000);
    EXPECT_LT(boostLeft, 4200);
    EXPECT_NEAR(boostLeft, freeLeft, 2);
    EXPECT_FALSE(timed["doubleProduction"]["watchButtonShown"].get<bool>());
    // In the last 5 minutes of the boost the watch button shows; a video then prolongs it to two
    // hours from now, no further; the free coins come back once the two hours are over.
    play.Do({{"cmd", "clock"}, {"advance_seconds", static_cast<int>(boostLeft) - 240}});
    play.Advance(1);
    d = play.Dump();
    EXPECT_TRUE(d["timedRewards"]["doubleProduction"]["watchButtonShown"].get<bool>());
    EXPECT_FALSE(d["timedRewards"]["freeCoins"]["available"].get<bool>());
    play.Advance(3);
    play.TakePinata(play.Dump());
    ASSERT_TRUE(play.Tap("Canvas/DoubleProductionButton"));
    ASSERT_TRUE(play.Tap("Canvas/DoubleProductionPanel/Window/WatchButton")) << play.lastError;
    play.Advance(1);
    d = play.Dump();
    EXPECT_NEAR(d["timedRewards"]["doubleProduction"]["secondsLeft"].get<double>(), 7200, 2);
    play.Tap("Canvas/DoubleProductionPanel/Window/CloseButton");
    play.Do({{"cmd", "clock"}, {"advance_seconds", 245}});
    play.Advance(1);
    d = play.Dump();
    EXPECT_TRUE(d["timedRewards"]["freeCoins"]["available"].get<bool>());
    EXPECT_TRUE(d["prefs"].contains("TimeToDoubleEffectEnd"));
    EXPECT_TRUE(d["prefs"].contains("TimeToNextFreeCoins"));
    EXPECT_EQ(d["prefs"]["UserGotFreeCoinsAtLeastOnce"], 1);
}
