// The NFT layer reached from the classic game, through the headless host and the local service:
// a discovery above level 3 drops the wallet button and offers the NFT pack, the pack's token is
// unpacked and shows in the layer's home panel, beside the leaderboard and the timed gift.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptFixture.hpp"
#include "nft/UserManager.hpp"

namespace {

using Json = nlohmann::json;

struct NftClassicScriptTest : ScriptFixture {};

// A discovery of level index 4 (two level-3 weapons merged) a few seconds into a first start.
constexpr const char* kDiscoverLevelFour = R"(
{"cmd":"advance","seconds":2}
{"cmd":"dev","action":"spawn","level":3,"cell":8}
{"cmd":"dev","action":"spawn","level":3,"cell":9}
{"cmd":"advance","seconds":0.5}
{"cmd":"drag_cell","from":8,"to":9}
{"cmd":"advance","seconds":1.6}
)";

TEST_F(NftClassicScriptTest, APackWatchedBeforeTheAccountIsMintedOnceItExistsAndShowsInTheLayer) {
    sim::HostOptions options;
    options.simulateAds = true;
    const auto dumps = Run(std::string(kDiscoverLevelFour) + R"(
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/NewMinionScreen/NftPackOffer/MintButton"}
{"cmd":"advance","seconds":0.5}
{"cmd":"dump"}
{"cmd":"advance","seconds":6}
{"cmd":"dump"}
{"cmd":"advance","seconds":5}
{"cmd":"dump"}
{"cmd":"dev","action":"nft_open_wallet"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/GamePanel/Panels/Home"}
{"cmd":"advance","seconds":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/HomePanel/Window/Close"}
{"cmd":"tap","node":"Canvas/GamePanel/Panels/Leaders"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"key","key":"back"}
{"cmd":"tap","node":"Canvas/GamePanel/Panels/Rewards"}
{"cmd":"advance","seconds":20}
{"cmd":"tap","node":"Canvas/RewardsPanel/Window/TimedGift"}
{"cmd":"advance","seconds":4}
{"cmd":"dump"}
)",
                           options);
    ASSERT_EQ(dumps.size(), 8u);
    // The offer shows with the discovery; the set-up (7 s after the first start) has not run yet.
    const Json& offered = dumps[0]["nftClassic"];
    EXPECT_TRUE(offered["packOffer"]["shown"].get<bool>());
    EXPECT_FALSE(offered["setUpStarted"].get<bool>());
    EXPECT_TRUE(offered["wallet"].is_null());
    // Watched before the account exists: the mint waits, counted in the store.
    EXPECT_EQ(dumps[1]["nftClassic"]["packOffer"]["state"], "minting");
    EXPECT_EQ(dumps[1]["nftClassic"]["pendingMints"], 1);
    EXPECT_EQ(dumps[1]["prefs"]["VantorPendingMints"], 1);
    // The set-up made the account, its first token, the pack's token and dropped the wallet button.
    const Json& afterSetUp = dumps[2]["nftClassic"];
    EXPECT_TRUE(afterSetUp["hasAccount"].get<bool>());
    EXPECT_EQ(afterSetUp["pendingMints"], 0);
    ASSERT_FALSE(afterSetUp["wallet"].is_null());
    EXPECT_EQ(afterSetUp["wallet"]["path"], "Canvas/Board/Cell3/Wallet");
    EXPECT_TRUE(afterSetUp["unpacking"]["showing"].get<bool>());
    EXPECT_FALSE(dumps[2]["prefs"].contains("VantorPendingMints"));
    // The unpacking screen ended at the wallet button: one card.
    const Json& unpacked = dumps[3]["nftClassic"];
    EXPECT_FALSE(unpacked["unpacking"]["showing"].get<bool>());
    EXPECT_EQ(unpacked["unpacking"]["timesShown"], 1);
    const std::string token = unpacked["unpacking"]["token"];
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(unpacked["wallet"]["cards"], 1);
    EXPECT_TRUE(unpacked["wallet"]["cardShown"].get<bool>());
    std::vector<std::string> walletEvents;
    for (const auto& d : dumps)
        for (const auto& e : d["analytics"])
            if (e["name"] == "wallet" && e["params"].contains("wallet")) walletEvents.push_back(e["params"]["wallet"]);
    EXPECT_EQ(walletEvents, (std::vector<std::string>{"show_button", "create", "first_mint", "open"}));

    // The wallet button opened the layer: its board holds the first token and the pack's.
    EXPECT_EQ(dumps[4]["scene"], "Nft");
    EXPECT_EQ(dumps[4]["nft"]["loadedAssets"], 2);
    const Json& home = dumps[5]["nftLayer"]["home"];
    EXPECT_TRUE(home["open"].get<bool>());
    ASSERT_EQ(home["tiles"].size(), 2u);
    bool listed = false;
    for (const auto& tile : home["tiles"]) listed = listed || tile["name"] == token;
    EXPECT_TRUE(listed) << home["tiles"];
    // The emulator's players, in its order, with their labels.
    const Json& rows = dumps[6]["nftLayer"]["leaderboard"]["rows"];
    ASSERT_GE(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["number"], std::to_string(i + 1) + ".");
        EXPECT_EQ(rows[i]["address"].get<std::string>().rfind("address: 0x", 0), 0u);
        EXPECT_EQ(rows[i]["level"].get<std::string>().rfind("MAX LEVEL: ", 0), 0u);
    }
    // Thirty seconds into the run the timed gift mints a token on the board.
    EXPECT_TRUE(dumps[7]["nftLayer"]["rewards"]["timedGiftClaimed"].get<bool>());
    EXPECT_EQ(dumps[7]["nftLayer"]["tab"], "play");
    EXPECT_EQ(dumps[7]["nft"]["loadedAssets"], 3);
}

// The layer is a scene of its own that reads the wallet when it is entered: after each pack the
// next entry shows the new token, and the card count starts again.
TEST_F(NftClassicScriptTest, EachEntryAfterAPackShowsTheTokensMintedMeanwhile) {
    sim::HostOptions options;
    options.simulateAds = true;
    const std::string pack = R"(
{"cmd":"dev","action":"set_coins","amount":1e15}
{"cmd":"dev","action":"buy_upgrade","key":"BetterBoxes"}
{"cmd":"advance","seconds":1.8}
{"cmd":"dev","action":"nft_pack_watch"}
{"cmd":"advance","seconds":6}
)";
    const auto dumps = Run(R"(
{"cmd":"advance","seconds":9}
{"cmd":"dev","action":"set_coins","amount":1e15}
{"cmd":"dev","action":"buy_upgrade","key":"BetterBoxes"}
{"cmd":"dev","action":"buy_upgrade","key":"BetterBoxes"}
{"cmd":"dev","action":"buy_upgrade","key":"BetterBoxes"}
)" + pack + R"(
{"cmd":"dump"}
{"cmd":"dev","action":"nft_open_wallet"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/BottomNavigator/Back"}
{"cmd":"advance","seconds":4}
)" + pack + R"(
{"cmd":"dump"}
{"cmd":"dev","action":"nft_open_wallet"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
)",
                           options);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["LastUnlockedMinion"], 4);
    EXPECT_EQ(dumps[0]["nftClassic"]["wallet"]["cards"], 1);
    EXPECT_EQ(dumps[1]["nft"]["loadedAssets"], 2);  // the first token and the pack's
    EXPECT_EQ(dumps[2]["LastUnlockedMinion"], 5);
    EXPECT_EQ(dumps[2]["nftClassic"]["unpacking"]["timesShown"], 1);
    EXPECT_EQ(dumps[2]["nftClassic"]["wallet"]["cards"], 1);
    EXPECT_EQ(dumps[3]["nft"]["loadedAssets"], 3);
    std::vector<std::string> events;
    for (const auto& d : dumps)
        for (const auto& e : d["analytics"])
            if (e["name"] == "wallet" && e["params"].contains("wallet")) events.push_back(e["params"]["wallet"]);
    EXPECT_EQ(std::count(events.begin(), events.end(), "open"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "close"), 1);
}

// A quit while the account's first token is on its way: the token stays owed and the next start's
// set-up mints it.
TEST_F(NftClassicScriptTest, AFirstTokenWhoseAnswerNeverCameIsMintedAtTheNextStart) {
    sim::HostOptions options;
    options.dataDir = dir.string();
    options.date = "2026-01-02T03:04:05Z";
    sim::HeadlessHost host(options);
    host.Advance(7.5);
    Json classic;
    for (int frame = 0; frame < 200; ++frame) {
        host.Advance(1.0 / 40);
        classic = host.Dump()["nftClassic"];
        if (classic["mintsInFlight"] == 1) break;
    }
    ASSERT_EQ(classic["mintsInFlight"], 1);
    EXPECT_EQ(classic["pendingMints"], 1);
    host.Restart();  // the game goes, and the mint's answer with it
    EXPECT_EQ(host.Dump()["prefs"]["VantorPendingMints"], 1);
    EXPECT_FALSE(host.Dump()["prefs"].contains("VantorAssetName"));
    host.Advance(5);  // the set-up runs 2 s after a start with an account
    const Json back = host.Dump();
    EXPECT_EQ(back["nftClassic"]["pendingMints"], 0);
    EXPECT_TRUE(back["prefs"].contains("VantorAssetName"));
    host.Dev({{"action", "nft_enter"}});
    host.Advance(3);
    EXPECT_GE(host.Dump()["nft"]["loadedAssets"].get<int>(), 1);
}

// The rewards panel's videos: a watched one mints on the board (the free gift, a video for an NFT
// counted 9/10), a canceled or missing one gives nothing.
TEST_F(NftClassicScriptTest, TheRewardsVideosMintOnlyForAWatchedVideo) {
    sim::HostOptions options;
    options.simulateAds = true;
    const auto dumps = Run(R"(
{"cmd":"advance","seconds":9}
{"cmd":"dev","action":"nft_enter"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"dev","action":"nft_open_panel","panel":"rewards"}
{"cmd":"dev","action":"ad","next":"canceled"}
{"cmd":"tap","node":"Canvas/RewardsPanel/Window/FreeGift"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/RewardsPanel/Window/FreeGift"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"dev","action":"nft_open_panel","panel":"rewards"}
{"cmd":"tap","node":"Canvas/RewardsPanel/Window/VideoForNFT"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
)",
                           options);
    ASSERT_EQ(dumps.size(), 4u);
    const int start = dumps[0]["nft"]["loadedAssets"];
    EXPECT_EQ(dumps[1]["nft"]["loadedAssets"], start);  // canceled: nothing
    EXPECT_EQ(dumps[1]["nftLayer"]["rewards"]["gifts"], 0);
    EXPECT_EQ(dumps[2]["nft"]["loadedAssets"], start + 1);
    EXPECT_EQ(dumps[2]["nftLayer"]["tab"], "play");
    EXPECT_EQ(dumps[3]["nft"]["loadedAssets"], start + 2);
    EXPECT_EQ(dumps[3]["nftLayer"]["videoForNft"]["counter"], "9/10");
    EXPECT_EQ(dumps[3]["prefs"]["AvailableNFTsForVideo"], 9);
}

// The layer's welcome back: a return from the background inside the layer after more than a
// minute counts the project's burned total up; half a minute away shows nothing.
TEST_F(NftClassicScriptTest, TheLayersWelcomeBackShowsAfterMoreThanAMinuteAway) {
    const auto dumps = Run(R"(
{"cmd":"advance","seconds":9}
{"cmd":"dev","action":"nft_enter"}
{"cmd":"advance","seconds":3}
{"cmd":"pause"}
{"cmd":"clock","advance_seconds":30}
{"cmd":"resume"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"pause"}
{"cmd":"clock","advance_seconds":600}
{"cmd":"resume"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/NftWelcomeBack/Window/OK"}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_FALSE(dumps[0]["nftLayer"]["welcomeBack"]["open"].get<bool>());
    const Json& welcome = dumps[1]["nftLayer"]["welcomeBack"];
    EXPECT_TRUE(welcome["open"].get<bool>());
    EXPECT_GE(welcome["lastAbsenceSeconds"].get<double>(), 600);
    const std::string burned = dumps[1]["nft"]["counters"]["totalBurned"];
    EXPECT_NE(burned.find(welcome["burned"].get<std::string>()), std::string::npos) << burned;
    EXPECT_FALSE(dumps[2]["nftLayer"]["welcomeBack"]["open"].get<bool>());
}

TEST_F(NftClassicScriptTest, ThePrivateKeyShowsOnlyOnItsPanelAndNeverInTheDumpOrTheLog) {
    sim::HostOptions options;
    options.dataDir = dir.string();
    options.date = "2026-01-02T03:04:05Z";
    sim::HeadlessHost host(options);
    const auto dumps = PlayScript(host, R"(
{"cmd":"advance","seconds":9}
{"cmd":"dev","action":"nft_enter"}
{"cmd":"advance","seconds":3}
{"cmd":"dev","action":"nft_open_panel","panel":"private_key"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/PrivateKeyPanel/Window/Copy"}
{"cmd":"tap","node":"Canvas/PrivateKeyPanel/Window/Close"}
{"cmd":"dump","nodes":"Canvas/PrivateKeyPanel"}
)");
    ASSERT_EQ(dumps.size(), 2u);
    auto* users = host.Scene().Get<Vantor::UserManager>();
    ASSERT_TRUE(users && users->userData);
    const std::string key = users->userData->private_key;
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(dumps[0]["nftLayer"]["tab"], "settings");
    EXPECT_EQ(dumps[0]["texts"]["Canvas/PrivateKeyPanel/Window/Text"], "(hidden)");
    EXPECT_EQ(dumps[1]["nftLayer"]["clipboardCopies"], 1);
    for (const auto& d : dumps) EXPECT_EQ(d.dump().find(key), std::string::npos);
    std::vector<std::string> events;
    for (const auto& d : dumps)
        for (const auto& e : d["analytics"])
            if (e["params"].contains("settings_action")) events.push_back(e["params"]["settings_action"]);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "private_key_open", "private_key_copy", "private_key_close"}));
}

TEST_F(NftClassicScriptTest, ResetSavesAsksFirstAndKeepsEverythingOnNo) {
    sim::HostOptions options;
    const auto dumps = Run(R"(
{"cmd":"advance","seconds":9}
{"cmd":"dev","action":"nft_enter"}
{"cmd":"advance","seconds":3}
{"cmd":"dev","action":"nft_open_panel","panel":"reset_saves"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/ResetSavesConfirm/Window/No"}
{"cmd":"dump"}
{"cmd":"dev","action":"nft_open_panel","panel":"reset_saves"}
{"cmd":"tap","node":"Canvas/ResetSavesConfirm/Window/Yes"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
)",
                           options);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_TRUE(dumps[0]["nftLayer"]["settings"]["confirmOpen"].get<bool>());
    EXPECT_TRUE(dumps[0]["prefs"].contains("VantorUserId"));
    EXPECT_FALSE(dumps[1]["nftLayer"]["settings"]["confirmOpen"].get<bool>());
    EXPECT_TRUE(dumps[1]["prefs"].contains("VantorUserId"));
    EXPECT_FALSE(dumps[2]["prefs"].contains("VantorUserId"));
    EXPECT_FALSE(dumps[2]["nft"]["signedIn"].get<bool>());
}

}  // namespace
