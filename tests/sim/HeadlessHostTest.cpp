#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "HeadlessHost.hpp"
#include "ScriptRunner.hpp"

namespace {

struct HeadlessHostTest : ::testing::Test {
    std::filesystem::path dir;
    HeadlessHostTest() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-sim-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~HeadlessHostTest() override { std::filesystem::remove_all(dir); }

    sim::HostOptions Options() {
        sim::HostOptions o;
        o.dataDir = dir.string();
        o.date = "2026-01-02T03:04:05Z";
        return o;
    }

    // Runs a script and answers every dump it printed.
    std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        std::stringstream in(script), out;
        sim::ScriptRunner(host, out).Run(in);
        std::vector<nlohmann::json> dumps;
        std::string line;
        while (std::getline(out, line)) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
};

TEST_F(HeadlessHostTest, FramesMoveBothClocksAndTheGameSceneLoadsAfterASecond) {
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "Main");
    EXPECT_DOUBLE_EQ(dumps[0]["realtime"].get<double>(), 2.0);
    EXPECT_EQ(dumps[0]["date"], "2026-01-02T03:04:07Z");
}

TEST_F(HeadlessHostTest, APausedGameGetsNoFramesWhileItsClockGoesOn) {
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"pause"}
{"cmd":"advance","seconds":10}
{"cmd":"clock","advance_seconds":3600}
{"cmd":"dump"}
{"cmd":"resume"}
{"cmd":"frames","n":4}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["frame"], dumps[1]["frame"].get<int>() - 4);
    EXPECT_EQ(dumps[0]["date"], "2026-01-02T04:04:17Z");
    EXPECT_TRUE(dumps[0]["paused"].get<bool>());
}

TEST_F(HeadlessHostTest, RestartKeepsTheSavedPreferencesAndStartsAfresh) {
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"dev","action":"set_pref","key":"Answer","int":42}
{"cmd":"dev","action":"set_pref","key":"Name","string":"Zoë"}
{"cmd":"advance","seconds":2}
{"cmd":"restart"}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "First");
    EXPECT_EQ(dumps[0]["prefs"]["Answer"], 42);
    EXPECT_EQ(dumps[0]["prefs"]["Name"], "Zoë");
}

TEST_F(HeadlessHostTest, BadLinesAreRefusedWithTheirLineNumber) {
    sim::HeadlessHost host(Options());
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"jump\"}", "line 2: unknown command"},
        {"\n{\"cmd\":\"advance\",\"seconds\":\"soon\"}", "line 2: \"seconds\" must be a number"},
        {"{\"cmd\":\"tap\",\"node\":\"Canvas/None\"}", "unknown node \"Canvas/None\""},
        {"{\"cmd\":\"key\",\"key\":\"space\"}", "unknown key"},
        {"{\"cmd\":\"dev\",\"action\":\"teleport\"}", "unknown dev action"},
        {"{\"cmd\":\"dev\",\"action\":\"set_pref\",\"key\":\"K\"}", "set_pref needs one of"},
        {"[1,2]", "must be a JSON object"},
        {"{\"cmd\":", "malformed JSON"},
    };
    for (const Case& c : cases) {
        try {
            Run(host, c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const sim::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(HeadlessHostTest, TimescaleSpeedsTheGameClockOnly) {
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dump"}
{"cmd":"dev","action":"timescale","value":2}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_DOUBLE_EQ(dumps[1]["time"].get<double>() - dumps[0]["time"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(dumps[1]["realtime"].get<double>() - dumps[0]["realtime"].get<double>(), 1.0);
}

}  // namespace
