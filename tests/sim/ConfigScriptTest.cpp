#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "ScriptRunner.hpp"

namespace {

struct ConfigScriptTest : ::testing::Test {
    // Initialised before the constructor body runs, which already needs the path. The process id
    // keeps apart test processes running at the same time, the test name the tests within one
    // process.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mw-config-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ConfigScriptTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    ~ConfigScriptTest() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& text) {
        const auto path = dir / "config.json";
        // The stream is a temporary, destroyed at the end of this statement. The text is therefore
        // flushed and closed before a host opens the path returned below.
        std::ofstream(path) << text;
        return path.string();
    }
    // Takes the host from the caller, so several scripts can continue one game, as the bonus box
    // test does.
    std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        return PlayScript(host, script);
    }
};

TEST_F(ConfigScriptTest, TheSimpleVersionSwitchMovesTheGameAndItStaysThereOnTheNextStart) {
    sim::HostOptions options;
    options.dataDir = (dir / "data").string();
    options.configFile = Write(R"({"DefaultValues": {"simple_version_enabled": "true", "magnet_tickets_cost": 3}})");
    {
        sim::HeadlessHost host(options);
        auto dumps = Run(host, "{\"cmd\":\"advance\",\"seconds\":2}\n{\"cmd\":\"dump\"}\n");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(dumps[0]["scene"], "Main_SimpleVersion");
        // The document holds the number 3, and the dump shows it as text: configuration values are
        // compared as strings.
        EXPECT_EQ(dumps[0]["config"]["values"]["magnet_tickets_cost"], "3");
        EXPECT_EQ(dumps[0]["simpleVersion"]["sticky"], true);
    }
    options.configFile.clear();  // the next start has no document at all
    sim::HeadlessHost host(options);
    auto dumps = Run(host, "{\"cmd\":\"advance\",\"seconds\":2}\n{\"cmd\":\"dump\"}\n");
    // With no document to switch it on, the simple version can come from nothing but the data
    // directory, where the first run left its sticky choice.
    EXPECT_EQ(dumps[0]["scene"], "Main_SimpleVersion");
    EXPECT_EQ(dumps[0]["simpleVersion"]["enabled"], true);
}

// A tablet's spare cell plays in the simple version: a weapon saved there loads into it while it
// is still hidden, and bringing it back into play must not mark it empty under the weapon (the
// board would then drop a second one into it).
TEST_F(ConfigScriptTest, ATabletsSpareCellKeepsTheWeaponSavedInItOnTheNextStart) {
    sim::HostOptions options;
    options.dataDir = (dir / "data").string();
    options.device = "tablet";
    options.configFile = Write(R"({"DefaultValues": {"simple_version_enabled": "true"}})");
    sim::HeadlessHost host(options);
    auto dumps = Run(host, R"({"cmd":"advance","seconds":4}
{"cmd":"dev","action":"spawn","level":2,"cell":15}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"restart"}
{"cmd":"advance","seconds":5}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 2u);
    // The first dump precedes the restart and the second follows it. Both must show the same
    // weapon, so the loop applies one set of checks to them.
    for (const auto& dump : dumps) {
        ASSERT_EQ(dump["scene"], "Main_SimpleVersion");
        const auto& spare = dump["cells"][15];
        EXPECT_EQ(spare["item"], "minion");
        EXPECT_EQ(spare["level"], 2);
        EXPECT_EQ(spare["IsEmpty"], false);
    }
}

TEST_F(ConfigScriptTest, BoostersBoughtWithTicketsRunAndSurviveARestart) {
    sim::HostOptions options;
    options.dataDir = (dir / "data").string();
    options.simulateAds = true;
    sim::HeadlessHost host(options);
    // One booster is bought through its button in the panel and the other through a dev action, so
    // both ways of buying draw on the same two tickets.
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"add_tickets","amount":2}
{"cmd":"dev","action":"open_tickets"}
{"cmd":"tap","node":"Canvas/TicketsPanel/Window/Magnet/BuyButton"}
{"cmd":"dev","action":"buy_booster","name":"faster_drop"}
{"cmd":"advance","seconds":10}
{"cmd":"restart"}
{"cmd":"advance","seconds":2}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["tickets"]["balance"], 0);
    ASSERT_EQ(dumps[0]["boosters"].size(), 2u);
    EXPECT_EQ(dumps[0]["boosters"][0]["name"], "magnet");
    // 10 s pass before the restart and 2 s after it, so 288 s left means 300 s at the purchase. A
    // restart that renewed the booster would show about 298 and miss the tolerance of 1.5.
    EXPECT_NEAR(dumps[0]["boosters"][0]["secondsLeft"].get<double>(), 288, 1.5);
}

// With simulated videos a bonus box drops when its countdown ends; a tap asks for its video and
// closing the reward panel grants the reward.
TEST_F(ConfigScriptTest, ABonusBoxDropsAfterItsCountdownAndATapAndAVideoGrantItsReward) {
    sim::HostOptions options;
    options.dataDir = (dir / "data").string();
    options.simulateAds = true;
    // Equal minimum and maximum leave the random countdown a single value, 20 s, so the dumps
    // below can be placed just before and just after its end.
    options.configFile = Write(R"({"DefaultValues": {"simple_version_enabled": "false",
        "BoosterBoxTimeMin": "20", "BoosterBoxTimeMax": "20"}})");
    sim::HeadlessHost host(options);
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"set_gold","value":1}
{"cmd":"dev","action":"spawn","level":6,"cell":15}
{"cmd":"advance","seconds":20}
{"cmd":"dump"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 2u);
    // This dump is taken at about 22 s. The scene loads about 1 s after the start, so the
    // countdown runs from about 4 s to 24 s, and the second dump, at about 25 s, finds the box.
    EXPECT_TRUE(dumps[0]["bonusBoxes"].empty());  // the countdown starts 3 s into the scene
    EXPECT_TRUE(dumps[0]["bonusSpawner"]["counting"].get<bool>());
    ASSERT_EQ(dumps[1]["bonusBoxes"].size(), 1u);
    const auto box = dumps[1]["bonusBoxes"][0];
    // Copied out, like the coins below, because dumps is overwritten by the second script while
    // both are still needed. Either kind may drop, so the checks on the reward branch on it.
    const std::string kind = box["kind"];
    EXPECT_TRUE(kind == "MagnetBox" || kind == "CoinsBox") << kind;
    EXPECT_EQ(box["lifetime"], 30);
    EXPECT_FALSE(dumps[1]["bonusSpawner"]["counting"].get<bool>());

    const double coins = dumps[1]["TotalCoins"];
    // The box hangs under the cell it fell into, so the node path is put together from the cell
    // name in the dump.
    dumps = Run(host, R"({"cmd":"tap","node":"Canvas/Board/)" + box["cell"].get<std::string>() + R"(/BonusBox"}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"close_video_effect"}
{"cmd":"advance","seconds":4}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(dumps[0]["bonusBoxes"].empty());
    EXPECT_TRUE(dumps[0]["bonusSpawner"]["counting"].get<bool>());  // the next box is on its way
    if (kind == "MagnetBox") {
        ASSERT_EQ(dumps[0]["boosters"].size(), 1u);
        EXPECT_EQ(dumps[0]["boosters"][0]["name"], "magnet");
        // The reward comes when the panel closes, 4 s before the dump: 180 - 4 = 176.
        EXPECT_NEAR(dumps[0]["boosters"][0]["secondsLeft"].get<double>(), 176, 1);
    } else {
        // 120 productions of the level-6 minion, beside its own few seconds of production.
        EXPECT_GT(dumps[0]["TotalCoins"].get<double>() - coins, 100 * dumps[0]["CoinsSec"].get<double>());
    }
}

// A bad --config file is bad input (the run stops with status 2), not a game that failed.
TEST_F(ConfigScriptTest, AMalformedFileIsRefusedWithItsName) {
    const std::string good = R"({"DefaultValues": {"magnet_tickets_cost": 3}})";
    const std::pair<std::string, const char*> cases[] = {
        {"{\"DefaultValues\": ", "config.json is not valid JSON"},
        // The JSON reader would stop at the NUL and take the good document before it.
        {good + std::string(1, '\0') + "}{garbage", "a NUL byte at byte 45"},
    };
    for (const auto& [text, message] : cases) {
        sim::HostOptions options;
        options.dataDir = (dir / "data").string();
        options.configFile = Write(text);
        try {
            sim::HeadlessHost host(options);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const sim::HostInputError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
