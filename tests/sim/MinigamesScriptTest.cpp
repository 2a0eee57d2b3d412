/*
 * Plays the pinata, the knives fight and the pick-a-box game from start to reward, using the same
 * taps on named nodes that a player would make. A test sends one long script through the fixture's
 * Run and gets back a dump for each dump command, in script order, so the indices below follow the
 * places of those commands. The advances between taps give panels and animations time to reach the
 * state the next tap needs.
 */
#include <gtest/gtest.h>

#include "ScriptFixture.hpp"

namespace {

using MinigamesScriptTest = ScriptFixture;

// Ends every copy with a line break, because the script format holds one command per line; the
// next command can be appended directly. A count of zero gives an empty text.
std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line + "\n";
    return out;
}

TEST_F(MinigamesScriptTest, SevenTapsBreakThePinataAndItsSpeedUpRunsTwentyRealSeconds) {
    // Six taps come from Repeat and the seventh stands alone after the first dump, which catches
    // the pinata one tap before it breaks.
    auto dumps = Run("{\"cmd\":\"advance\",\"seconds\":2}\n{\"cmd\":\"dev\",\"action\":\"pinata_now\"}\n"
                     "{\"cmd\":\"advance\",\"seconds\":0.5}\n" +
                     Repeat(R"({"cmd":"tap","node":"Canvas/PinataScreen/Image"})", 6) + R"({"cmd":"dump"}
{"cmd":"tap","node":"Canvas/PinataScreen/Image"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/PinataScreen/Offer/Take"}
{"cmd":"advance","seconds":19.5}
{"cmd":"dump"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["minigames"]["pinata"]["tapCounter"], 6);
    EXPECT_TRUE(dumps[0]["minigames"]["pinata"]["canTap"].get<bool>());
    EXPECT_TRUE(dumps[1]["minigames"]["pinata"]["cards"].get<bool>());
    EXPECT_EQ(dumps[1]["texts"]["Canvas/PinataScreen/CardEventTitle"], "SPEED X2");
    EXPECT_EQ(dumps[2]["timeScale"], 2.0);
    EXPECT_TRUE(dumps[2]["minigames"]["pinata"]["speedUp"].get<bool>());
    EXPECT_EQ(dumps[2]["TotalGems"], dumps[1]["TotalGems"].get<double>() + 10);
    // 19.5 real seconds at double speed give 39 s of game time. If the speed-up counted game time,
    // its 20 s would be over after 10 real ones and this dump would find it ended.
    EXPECT_NEAR(dumps[2]["time"].get<double>() - dumps[1]["time"].get<double>(), 39, 0.2);
    // One more second makes 20.5 since the offer was taken, past the 20 s limit.
    EXPECT_EQ(dumps[3]["timeScale"], 1.0);
    EXPECT_FALSE(dumps[3]["minigames"]["pinata"]["speedUp"].get<bool>());
}

TEST_F(MinigamesScriptTest, AKnivesFightIsWonAgainstTheFirstEnemyAndTheNextIsStronger) {
    // Merging two level-2 minions unlocks level 3, and the first dump then finds the knives box on
    // the board. The new-minion screen opened by the merge is tapped before the fight begins.
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":2,"cell":0}
{"cmd":"dev","action":"spawn","level":2,"cell":1}
{"cmd":"advance","seconds":1}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"dev","action":"knives_fight"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/KnivesPanel/Window/TapButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/KnivesPanel/Window/WinPanel/NextFightButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"restart"}
{"cmd":"advance","seconds":2}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["LastUnlockedMinion"], 3);
    EXPECT_TRUE(dumps[0]["minigames"]["knives"]["boxOnBoard"].get<bool>());
    const auto& won = dumps[1]["minigames"]["knives"];
    EXPECT_TRUE(won["won"].get<bool>());
    // One tap threw one of 15 knives and won; the next fight starts with 15 again.
    EXPECT_EQ(won["knivesLeft"], 14);
    EXPECT_EQ(dumps[1]["prefs"]["CurrentEnemy"], 1);
    EXPECT_EQ(dumps[1]["texts"]["Canvas/KnivesPanel/Window/WinPanel/Reward"], "333");
    const auto& next = dumps[2]["minigames"]["knives"];
    EXPECT_EQ(next["enemyFullHealth"], 20);
    EXPECT_EQ(next["knivesLeft"], 15);
    // Enemies are counted from 0 in the data and from 1 on screen, so CurrentEnemy 1 appears as
    // "LVL 2".
    EXPECT_EQ(dumps[2]["texts"]["Canvas/KnivesPanel/Window/EnemyLevel"], "LVL 2");
    // The next start knows the enemy to come before a fight opens.
    EXPECT_EQ(dumps[3]["minigames"]["knives"]["currentEnemy"], 1);
    EXPECT_DOUBLE_EQ(dumps[3]["minigames"]["knives"]["reward"].get<double>(),
                     next["reward"].get<double>());
}

TEST_F(MinigamesScriptTest, APickABoxPickIsTripledByAVideo) {
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":2,"cell":0}
{"cmd":"advance","seconds":3}
{"cmd":"dev","action":"pick_a_box_box"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"dev","action":"pick_a_box_open"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/PickABoxPanel/Window/Box2/Closed"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/PickABoxPanel/Window/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/PickABoxPanel/Window/TakeButton"}
{"cmd":"advance","seconds":4}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_TRUE(dumps[0]["minigames"]["pickABox"]["boxOnBoard"].get<bool>());
    const auto& tripled = dumps[1]["minigames"]["pickABox"];
    EXPECT_TRUE(tripled["tripled"].get<bool>());
    // Box2 was tapped, and its prize is the amount with the same index, 2. The video replaces that
    // prize with three times its value.
    EXPECT_DOUBLE_EQ(tripled["reward"].get<double>(), 3 * tripled["amounts"][2].get<double>());
    EXPECT_EQ(dumps[1]["texts"]["Canvas/PickABoxPanel/Window/WatchText"], "HERE ARE YOUR COINS!");
    // At least the reward, not exactly it: the minion on the board goes on earning during the 4 s
    // before the last dump.
    EXPECT_GE(dumps[2]["TotalCoins"].get<double>() - dumps[1]["TotalCoins"].get<double>(),
              tripled["reward"].get<double>());
    EXPECT_FALSE(dumps[2]["minigames"]["pickABox"]["open"].get<bool>());
}

}  // namespace
