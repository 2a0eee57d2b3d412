/*
 * Plays scripts of JSON commands, one per line, against the game and checks the state it reports.
 * Each dump command adds one entry to the returned vector in script order, so an index such as
 * dumps[1] means the second dump command of that script. The tests cover the level bar, the gold
 * prestige, the upgrade prestige, a restart and the rewarded videos. Scripts that play on the
 * board first advance 1.5 s so that the game scene is running before they touch it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ScriptFixture.hpp"

namespace {

using ProgressionScriptTest = ScriptFixture;

// Produced coins fill the bar; the level-up pays 30 % of the better-boxes price when collected
// and three times that for a watched video.
TEST_F(ProgressionScriptTest, ProducedCoinsFillTheBarAndTheLevelUpPays) {
    // Coins are set to 0 before each level-up is claimed, so that a later total shows the reward.
    // The first bar is filled by 60 s of production, the second at once by 22500 points, which is
    // exactly the threshold checked after the first level-up.
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":5,"cell":0}
{"cmd":"advance","seconds":60}
{"cmd":"dump"}
{"cmd":"dev","action":"set_coins","amount":0}
{"cmd":"tap","node":"Canvas/LevelBar"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/LevelUpPanel/Window/CollectButton"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"dev","action":"level_points","amount":22500}
{"cmd":"dev","action":"set_coins","amount":0}
{"cmd":"tap","node":"Canvas/LevelBar"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/LevelUpPanel/Window/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/VideoWatchedEffect/Window/CloseButton"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_TRUE(dumps[0]["playerLevel"]["levelUpWaiting"].get<bool>());
    EXPECT_GE(dumps[0]["playerLevel"]["points"].get<double>(), 5000.0);
    EXPECT_EQ(dumps[0]["texts"]["Canvas/LevelBar/Label"], "LEVEL UP!");
    // The price is read after the first level-up and used for both rewards, which works because
    // the script buys no upgrade in between. At a price of 1000 the collected reward is 300 and
    // the watched one 900.
    const double price = dumps[1]["upgrades"][1]["price"].get<double>();
    // Production goes on meanwhile: the reward is what came on top of it, credited when the
    // flying coin reaches the counter.
    EXPECT_GE(dumps[1]["TotalCoins"].get<double>(), price * 0.3);
    EXPECT_EQ(dumps[1]["playerLevel"]["level"], 1);
    EXPECT_EQ(dumps[1]["playerLevel"]["threshold"], 22500.0);
    EXPECT_EQ(dumps[2]["playerLevel"]["level"], 2);
    // The reward field holds no production, so it can be compared exactly, while the coin total
    // below can only be given a lower bound.
    EXPECT_DOUBLE_EQ(dumps[2]["playerLevel"]["rewardCoins"].get<double>(), price * 0.3 * 3);
    EXPECT_GE(dumps[2]["TotalCoins"].get<double>(), price * 0.9);
    // Other events may be logged around this one, so the whole list is searched whatever the
    // order.
    bool rewarded = false;
    for (const auto& e : dumps[2]["analytics"]) rewarded |= e["name"] == "rewardedVideo_shown_player_level_up";
    EXPECT_TRUE(rewarded);
}

// The gun parts show on the next minions: a level-0 minion pays 10 % more than it did before.
TEST_F(ProgressionScriptTest, AGoldPrestigeAtLevel10PaysTenGunPartsAndEmptiesTheBoard) {
    // The first and last parts are the same measurement: a level-0 minion in cell 5, coins at 0,
    // then 2.2 s. They must stay identical, or the two totals can't be compared. In between, two
    // level-9 minions merge into level 10, and one upgrade is bought so that its reset can be
    // seen.
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":0,"cell":5}
{"cmd":"dev","action":"set_coins","amount":0}
{"cmd":"advance","seconds":2.2}
{"cmd":"dump"}
{"cmd":"dev","action":"spawn","level":9,"cell":0}
{"cmd":"dev","action":"spawn","level":9,"cell":1}
{"cmd":"frames","n":2}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"add_coins","amount":100000}
{"cmd":"dev","action":"buy_upgrade","index":0}
{"cmd":"tap","node":"Canvas/PrestigeButton"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/PrestigePanel/Window/GunsView/DestroyButton"}
{"cmd":"tap","node":"Canvas/AreYouSurePanel/Window/DestroyButton"}
{"cmd":"advance","seconds":3.5}
{"cmd":"dump"}
{"cmd":"key","key":"any"}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"spawn","level":0,"cell":5}
{"cmd":"dev","action":"set_coins","amount":0}
{"cmd":"advance","seconds":2.2}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 4u);
    const double before = dumps[0]["TotalCoins"].get<double>();
    // With a total of 0 the last check would compare 0 with 0 * 1.1 and pass without proving
    // anything.
    ASSERT_GT(before, 0);
    EXPECT_EQ(dumps[1]["LastUnlockedMinion"], 10);
    EXPECT_EQ(dumps[1]["goldAfterPrestige"], 10);
    EXPECT_EQ(dumps[1]["upgrades"][0]["level"], 1);
    const auto& after = dumps[2];
    EXPECT_EQ(after["TotalGold"], 10);
    // An exact 0 after 3.5 s also shows that nothing on the board has paid out since the prestige.
    EXPECT_EQ(after["TotalCoins"], 0.0);
    EXPECT_EQ(after["LastUnlockedMinion"], 0);
    EXPECT_EQ(after["upgrades"][0]["level"], 0);
    for (const auto& cell : after["cells"]) EXPECT_NE(cell["item"], "minion");
    EXPECT_EQ(after["texts"]["Canvas/PrestigeEffect/Description"], "You got 10 Gun Parts!");
    // Ten gun parts add 10 %: 100 coins before become 110 in the same 2.2 s.
    EXPECT_DOUBLE_EQ(dumps[3]["TotalCoins"].get<double>(), before * 1.1);
}

// The simple version's upgrade prestige: offered once speed, weapons and profit have each been
// bought up to level 4, paid by a video from its panel (the board, bonus boxes too, is emptied),
// counted again from 0; a gold prestige's
// boost video (the same purpose) adds no income prestige; a second offer at 14 runs out after
// 600 s.
TEST_F(ProgressionScriptTest, TheUpgradePrestigeIsOfferedAtItsThresholdsAndOnlyItsPanelPaysIt) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the host reads it.
    std::ofstream(dir / "config.json")
        << R"({"DefaultValues": {"simple_version_enabled": "true", "upgrades_prestige_enabled": "true"}})";
    sim::HostOptions options;
    options.simulateAds = true;
    options.scene = "Main_SimpleVersion";
    options.configFile = (dir / "config.json").string();
    std::string buy;
    // Buys levels 4, 4 and 3, one short of the offer. The single purchase of index 2 after the
    // first dump is then what brings it.
    for (int index : {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2})
        buy += R"({"cmd":"dev","action":"buy_upgrade","index":)" + std::to_string(index) + "}\n";
    // The coins are added a second time because a gold prestige sets them back to 0, and the three
    // max purchases need them.
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"add_coins","amount":1e15}
)" + buy + R"({"cmd":"dump"}
{"cmd":"dev","action":"buy_upgrade","index":2}
{"cmd":"dev","action":"spawn_bonus_box","kind":"CoinsBox"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"dev","action":"upgrade_prestige"}
{"cmd":"advance","seconds":3.5}
{"cmd":"dump"}
{"cmd":"dev","action":"gold_prestige","boost":true}
{"cmd":"advance","seconds":3.5}
{"cmd":"dev","action":"add_coins","amount":1e15}
{"cmd":"dev","action":"buy_upgrade","index":0,"max":true}
{"cmd":"dev","action":"buy_upgrade","index":1,"max":true}
{"cmd":"dev","action":"buy_upgrade","index":2,"max":true}
{"cmd":"dump"}
{"cmd":"advance","seconds":601}
{"cmd":"dump"})",
                     options);
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[0]["upgradePrestige"]["levels"], nlohmann::json::array({4, 4, 3}));
    EXPECT_FALSE(dumps[0]["upgradePrestige"]["offered"].get<bool>());
    EXPECT_TRUE(dumps[1]["upgradePrestige"]["offered"].get<bool>());
    // The box has to be on the board here, or finding none after the prestige would mean nothing.
    ASSERT_EQ(dumps[1]["bonusBoxes"].size(), 1u);
    EXPECT_EQ(dumps[2]["incomeFactor"], 2);
    EXPECT_TRUE(dumps[2]["bonusBoxes"].empty()) << "the prestige takes the bonus boxes off the board";
    // Every cell but the simple version's locked ones is free again.
    for (const auto& cell : dumps[2]["cells"])
        if (cell["item"] != "locked_cell") {
            EXPECT_TRUE(cell["IsEmpty"].get<bool>()) << cell;
        }
    EXPECT_EQ(dumps[2]["upgradePrestige"]["levels"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(dumps[2]["upgrades"][0]["level"], 0);
    EXPECT_EQ(dumps[2]["prefs"]["UpgradePrestigesCounter"], 1);
    EXPECT_EQ(dumps[3]["incomeFactor"], 2) << "the gold prestige's video is not an income prestige";
    // After one upgrade prestige the offer needs 14 in all three, so a lower level would make the
    // next check fail for the wrong reason.
    for (int level : dumps[3]["upgradePrestige"]["levels"]) ASSERT_GE(level, 14);
    EXPECT_TRUE(dumps[3]["upgradePrestige"]["offered"].get<bool>());
    // The script waited 601 s, one more than the offer lasts; it ends although the levels are
    // still high enough.
    EXPECT_FALSE(dumps[4]["upgradePrestige"]["offered"].get<bool>());
    EXPECT_FALSE(dumps[4]["upgradePrestige"]["canBeActivated"].get<bool>());
}

// The saved game loads after the prestige starts: a returning player at level 10 finds the
// button on the main screen and the gun parts counted.
TEST_F(ProgressionScriptTest, AReturningPlayerAboveLevel8FindsThePrestigeButton) {
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":9,"cell":0}
{"cmd":"dev","action":"spawn","level":9,"cell":1}
{"cmd":"frames","n":2}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"restart"}
{"cmd":"advance","seconds":1.5}
{"cmd":"dump","nodes":"Canvas/PrestigeButton"})");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["LastUnlockedMinion"], 10);
    // If the node were absent from the dump, the lookup would give null and get<bool>() would
    // throw, so a missing button fails the test too.
    EXPECT_TRUE(dumps[0]["nodes"]["Canvas/PrestigeButton"]["active"].get<bool>());
    EXPECT_EQ(dumps[0]["goldAfterPrestige"], 10);
}

// The 5000 points fill the first bar, so the panel opens, but tapping its video button must
// neither raise the level nor count a reward.
TEST_F(ProgressionScriptTest, WithoutSimulatedAdsEveryVideoButtonIsGreyAndNothingIsGranted) {
    auto dumps = RunWithoutAds(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"level_points","amount":5000}
{"cmd":"tap","node":"Canvas/LevelBar"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/LevelUpPanel/Window/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["ads"]["provider"], "inert");
    EXPECT_FALSE(dumps[0]["ads"]["available"].get<bool>());
    EXPECT_EQ(dumps[0]["ads"]["rewardsGranted"], 0);
    EXPECT_EQ(dumps[0]["playerLevel"]["level"], 0);
    // The panel is still among the active nodes: it did open, and the tap did not close it.
    EXPECT_NE(std::find(dumps[0]["active"].begin(), dumps[0]["active"].end(), "Canvas/LevelUpPanel"),
              dumps[0]["active"].end());
}

// The same command is refused with an exception when ads are not simulated, and otherwise sets
// what the simulated provider reports.
TEST_F(ProgressionScriptTest, TheAdActionNeedsSimulatedAds) {
    EXPECT_ANY_THROW(RunWithoutAds(R"({"cmd":"dev","action":"ad","next":"watched"})"));
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"ad","next":"unavailable"}
{"cmd":"dump"})");
    // at() throws on an empty vector, so a script that produced no dump fails here without a
    // separate size check.
    EXPECT_FALSE(dumps.at(0)["ads"]["available"].get<bool>());
}

}  // namespace
