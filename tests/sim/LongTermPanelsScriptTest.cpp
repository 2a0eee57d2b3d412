/*
 * Plays scripts of JSON command lines through the fixture and checks the state dumps that come
 * back. Most tests splice in the commands from Discover to put the player at a chosen level first,
 * then tap panels or send dev actions and dump at the moments of interest. Dumps arrive in script
 * order, so an index into them stands for a point in the script, and adding or moving a dump
 * command shifts the checks after it. The last test expects the run to throw instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.hpp"

namespace {

using LongTermPanelsScriptTest = ScriptFixture;

// Two minions of a level merged into the next: a player who discovers it.
std::string Discover(int level) {
    // Both spawned minions are one level lower than the one wanted, so level must be at least 1:
    // Discover(8) spawns two of level 7 and merges them into an 8.
    const std::string below = std::to_string(level - 1);
    // The raw string ends with a line break, so a caller can append its next command directly;
    // without it two commands would share a line.
    return R"({"cmd":"dev","action":"spawn","level":)" + below + R"(,"cell":0}
{"cmd":"dev","action":"spawn","level":)" + below + R"(,"cell":1}
{"cmd":"frames","n":2}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":1}
)";
}

// A player at level 8 buys one row twice: the second purchase costs 1.15 times the first, both
// boxes drop, and the fifth purchase unlocks the bronze tiny spender, collected in its panel.
TEST_F(LongTermPanelsScriptTest, TheShopSellsARowTwiceAndTheTinySpenderPaysItsBronze) {
    // Time scale 0 is set before the coins and lifted after the shop closes, because the coin
    // checks below are exact and any income between purchases would break them.
    auto dumps = Run(R"({"cmd":"advance","seconds":2}
)" + Discover(8) + R"({"cmd":"dev","action":"timescale","value":0}
{"cmd":"dev","action":"set_coins","amount":1000000}
{"cmd":"tap","node":"Canvas/ShopButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/ShopPanel/Window/List/Row0/BuyButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/ShopPanel/Window/List/Row0/BuyButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"dev","action":"shop_buy","row":1}
{"cmd":"dev","action":"shop_buy","row":1}
{"cmd":"dev","action":"shop_buy","row":2}
{"cmd":"frames","n":2}
{"cmd":"tap","node":"Canvas/ShopPanel/Window/BackButton"}
{"cmd":"dev","action":"timescale","value":1}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/AchievementsButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/AchievementsPanel/Window/RowTinySpender/CollectButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"})");
    // An assertion, not an expectation: with fewer dumps the indexing below would run past the
    // end. The dumps are the open shop, the first purchase, the second, the achievements panel and
    // the collected reward.
    ASSERT_EQ(dumps.size(), 5u);
    const auto& opened = dumps[0]["shop"];
    EXPECT_TRUE(opened["open"].get<bool>());
    ASSERT_EQ(opened["rows"].size(), 5u);  // rows 0 to 3 open, the fifth locked
    EXPECT_EQ(opened["rows"][0]["level"], 1);
    EXPECT_TRUE(opened["rows"][4]["locked"].get<bool>());
    const double first = opened["rows"][0]["price"].get<double>();
    // A row shows the price of its next purchase, so the second price is read from the dump taken
    // after the first one.
    const double second = dumps[1]["shop"]["rows"][0]["price"].get<double>();
    // The factor is the float 1.15f widened to double, about 1.14999998. The double literal 1.15
    // differs by more than EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(second, first * static_cast<double>(1.15f));
    EXPECT_DOUBLE_EQ(dumps[1]["TotalCoins"].get<double>(), 1000000 - first);
    EXPECT_DOUBLE_EQ(dumps[2]["TotalCoins"].get<double>(), 1000000 - first - second);
    int shopBoxes = 0;
    // The conditional covers the whole && expression, so a cell adds 1 when it holds a box and
    // that box is of level 1, the level row 0 sells.
    for (const auto& cell : dumps[2]["cells"]) shopBoxes += cell["item"] == "box" && cell["level"] == 1 ? 1 : 0;
    EXPECT_EQ(shopBoxes, 2);
    // The stored number is one above the purchases made: two bought, 3 stored.
    EXPECT_EQ(dumps[2]["prefs"]["ShopHowManyBought0"], 3);

    // Returns a copy of the entry, or a null value if the name is missing; the comparisons with
    // numbers then fail, and get<bool>() throws.
    const auto tiny = [](const nlohmann::json& dump) {
        for (const auto& a : dump["achievements"]["list"])
            if (a["name"] == "TinySpender") return a;
        return nlohmann::json();
    };
    // Two tapped purchases and three by dev action make 5 points, whichever row they came from.
    EXPECT_EQ(tiny(dumps[3])["points"], 5);
    EXPECT_EQ(tiny(dumps[3])["tier"], 1);
    EXPECT_TRUE(tiny(dumps[3])["rewardAvailable"].get<bool>());
    EXPECT_TRUE(dumps[3]["achievements"]["open"].get<bool>());
    const double reward = tiny(dumps[3])["reward"].get<double>();
    // With a reward of 0 the tolerance below would still be 100, and the check would pass with
    // nothing paid.
    ASSERT_GT(reward, 0);
    EXPECT_FALSE(tiny(dumps[4])["rewardAvailable"].get<bool>());
    // Time runs again here, so the balance may also move for other reasons. The margin is 1 % of
    // the reward plus 100: a reward of 10000 may be off by 200.
    EXPECT_NEAR(dumps[4]["TotalCoins"].get<double>() - dumps[3]["TotalCoins"].get<double>(), reward, reward * 0.01 + 100);
}

// The daily reward is claimed, counts 24 hours down on the settable clock and is claimable again;
// a restart keeps the countdown.
TEST_F(LongTermPanelsScriptTest, TheDailyRewardCountsDownADayAndComesAgain) {
    auto dumps = Run(R"({"cmd":"advance","seconds":2}
)" + Discover(7) + R"({"cmd":"restart"}
{"cmd":"advance","seconds":5}
{"cmd":"tap","node":"Canvas/DailyRewardButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/DailyRewardPanel/Window/RewardAvailable/ClaimButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"clock","advance_seconds":43200}
{"cmd":"restart"}
{"cmd":"advance","seconds":5}
{"cmd":"dump"}
{"cmd":"clock","advance_seconds":43200}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"dev","action":"claim_daily_reward"}
{"cmd":"frames","n":2}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_TRUE(dumps[0]["dailyReward"]["buttonShown"].get<bool>());
    EXPECT_TRUE(dumps[0]["dailyReward"]["available"].get<bool>());
    EXPECT_FALSE(dumps[1]["dailyReward"]["available"].get<bool>());
    EXPECT_EQ(dumps[1]["dailyReward"]["day"], 1);
    EXPECT_NEAR(dumps[1]["dailyReward"]["secondsLeft"].get<double>(), 86400, 1);
    EXPECT_TRUE(dumps[1]["dailyReward"]["videoOffered"].get<bool>());
    EXPECT_EQ(dumps[1]["prefs"]["DailyRewardMinion0"], 7);
    EXPECT_FALSE(dumps[2]["dailyReward"]["available"].get<bool>());
    // Half a day of clock plus the 5 seconds played after the restart: 86400 - 43200 - 5 = 43195,
    // give or take 2.
    EXPECT_NEAR(dumps[2]["dailyReward"]["secondsLeft"].get<double>(), 43200 - 5, 2);
    // The second half day exceeds the roughly 43195 seconds left, so the wait ends in the running
    // game, without a restart.
    EXPECT_TRUE(dumps[3]["dailyReward"]["available"].get<bool>());
    EXPECT_EQ(dumps[4]["dailyReward"]["day"], 2);
}

// Every level reached before a prestige stays in the collection, and its details page through
// them up to the highest.
TEST_F(LongTermPanelsScriptTest, TheCollectionListsEveryLevelReachedBeforeAPrestige) {
    auto dumps = Run(R"({"cmd":"advance","seconds":2}
)" + Discover(10) + R"({"cmd":"tap","node":"Canvas/PrestigeButton"}
{"cmd":"tap","node":"Canvas/PrestigePanel/Window/GunsView/DestroyButton"}
{"cmd":"tap","node":"Canvas/AreYouSurePanel/Window/DestroyButton"}
{"cmd":"advance","seconds":3.5}
{"cmd":"key","key":"any"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/CollectionButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/CollectionPanel/Window/List/Item9"}
{"cmd":"frames","n":2}
{"cmd":"dev","action":"collection_next"}
{"cmd":"frames","n":1}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 2u);
    const auto& collection = dumps[0]["collection"];
    // The prestige put the current progress back to 0, yet the collection below still counts
    // levels 0 to 10, which makes 11.
    EXPECT_EQ(dumps[0]["LastUnlockedMinion"], 0);
    EXPECT_TRUE(collection["open"].get<bool>());
    EXPECT_EQ(collection["collected"], 11);
    ASSERT_EQ(collection["rows"].size(), 11u);
    for (int level = 0; level <= 10; ++level) EXPECT_EQ(collection["rows"][level]["level"], level);
    EXPECT_EQ(dumps[0]["texts"]["Canvas/CollectionPanel/Window/Collected"], "11/505");
    const auto& details = dumps[1]["collection"]["details"];
    // Item9 opens level 9 and one step forward reaches 10, the highest collected, so there is a
    // previous entry but no next.
    EXPECT_EQ(details["level"], 10);
    EXPECT_FALSE(details["next"].get<bool>());
    EXPECT_TRUE(details["previous"].get<bool>());
}

// Without a video (the shipped game) both offers stay grey and pay nothing; with one, the shop's
// free weapon drops and the daily wait loses 4 hours.
TEST_F(LongTermPanelsScriptTest, TheVideoOffersPayOnlyAWatchedVideo) {
    const std::string script = R"({"cmd":"advance","seconds":2}
)" + Discover(7) + R"({"cmd":"advance","seconds":3}
{"cmd":"dev","action":"open_shop"}
{"cmd":"frames","n":2}
{"cmd":"dev","action":"shop_watch","row":2}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"open_daily_reward"}
{"cmd":"dev","action":"claim_daily_reward"}
{"cmd":"frames","n":2}
{"cmd":"dev","action":"daily_reward_watch"}
{"cmd":"advance","seconds":1}
{"cmd":"dump","nodes":["Canvas/ShopPanel/Window/List/Row2/WatchButton","Canvas/DailyRewardPanel/Window/RewardNotAvailable/WatchButton"]})";
    const auto boxesOf = [](const nlohmann::json& dump, int level) {
        int n = 0;
        for (const auto& cell : dump["cells"]) n += cell["item"] == "box" && cell["level"] == level ? 1 : 0;
        return n;
    };
    const auto without = RunWithoutAds(script);
    ASSERT_EQ(without.size(), 1u);
    // Row 2 sells level 3, hence the level counted here.
    EXPECT_EQ(boxesOf(without[0], 3), 0);
    EXPECT_NEAR(without[0]["dailyReward"]["secondsLeft"].get<double>(), 86400 - 1, 2);
    EXPECT_EQ(without[0]["nodes"]["Canvas/ShopPanel/Window/List/Row2/WatchButton"]["image"]["sprite"], "button_video_gray");
    EXPECT_EQ(without[0]["nodes"]["Canvas/DailyRewardPanel/Window/RewardNotAvailable/WatchButton"]["image"]["sprite"],
              "button_video_gray");

    // Both runs use the same directory; emptying it lets the second start as a new player, not
    // from the first run's save.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto with = Run(script);
    ASSERT_EQ(with.size(), 1u);
    EXPECT_EQ(boxesOf(with[0], 3), 1);
    EXPECT_TRUE(with[0]["shop"]["successShown"].get<bool>());
    // The video takes 14400 seconds off and one second is played: 86400 - 14400 - 1 = 71999,
    // within 2.
    EXPECT_NEAR(with[0]["dailyReward"]["secondsLeft"].get<double>(), 86400 - 4 * 3600 - 1, 2);
}

// The developer actions refuse what a player could not do, and say why.
TEST_F(LongTermPanelsScriptTest, TheDeveloperActionsRefuseWhatThePanelsWouldNot) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {R"({"cmd":"dev","action":"shop_buy","row":40})", "the shop has no row 40 yet"},
        {R"({"cmd":"dev","action":"claim_daily_reward"})", "the daily reward is not shown yet"},
        {R"({"cmd":"dev","action":"achievement_point","name":"Nobody"})", "there is no achievement \"Nobody\""},
        {R"({"cmd":"dev","action":"collection_next"})", "details view is not open"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after Run means that the action was accepted. ADD_FAILURE records
            // that and lets the remaining cases run.
            Run(std::string("{\"cmd\":\"advance\",\"seconds\":2}\n") + c.line);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const sim::ScriptError& e) {
            // A substring search, so the error may carry more text around the expected message.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
