#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "HeadlessHost.hpp"
#include "ScriptRunner.hpp"

namespace {

struct ConfigScriptTest : ::testing::Test {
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
        std::ofstream(path) << text;
        return path.string();
    }
    std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        std::stringstream in(script), out;
        sim::ScriptRunner(host, out).Run(in);
        std::vector<nlohmann::json> dumps;
        std::string line;
        while (std::getline(out, line)) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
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
        EXPECT_EQ(dumps[0]["config"]["values"]["magnet_tickets_cost"], "3");
        EXPECT_EQ(dumps[0]["simpleVersion"]["sticky"], true);
    }
    options.configFile.clear();  // the next start has no document at all
    sim::HeadlessHost host(options);
    auto dumps = Run(host, "{\"cmd\":\"advance\",\"seconds\":2}\n{\"cmd\":\"dump\"}\n");
    EXPECT_EQ(dumps[0]["scene"], "Main_SimpleVersion");
    EXPECT_EQ(dumps[0]["simpleVersion"]["enabled"], true);
}

TEST_F(ConfigScriptTest, BoostersBoughtWithTicketsRunAndSurviveARestart) {
    sim::HostOptions options;
    options.dataDir = (dir / "data").string();
    options.simulateAds = true;
    sim::HeadlessHost host(options);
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
    EXPECT_NEAR(dumps[0]["boosters"][0]["secondsLeft"].get<double>(), 288, 1.5);
}

TEST_F(ConfigScriptTest, AMalformedFileIsRefusedWithItsName) {
    sim::HostOptions options;
    options.dataDir = (dir / "data").string();
    options.configFile = Write("{\"DefaultValues\": ");
    try {
        sim::HeadlessHost host(options);
        FAIL() << "a malformed configuration file was accepted";
    } catch (const sim::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("config.json"), std::string::npos) << e.what();
    }
}

}  // namespace
