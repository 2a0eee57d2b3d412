/*
 * Plays one script that fills a board, merges two minions, sets the coins and restarts the game,
 * then compares the dump taken before the restart with the one taken after it. Both halves run in
 * one host on one data folder, which the fixture empties before the test and removes afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "ScriptRunner.hpp"
#include "platform/StoredDouble.hpp"

namespace {

struct SaveRestartTest : ::testing::Test {
    std::filesystem::path dir;
    SaveRestartTest() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-save-restart-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a killed run is cleared first;
        // its save would otherwise be loaded here.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~SaveRestartTest() override { std::filesystem::remove_all(dir); }

    std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        return PlayScript(host, script);
    }
    // Keeps only index, item and level of the filled cells, so comparing two boards ignores the
    // other fields of a cell.
    static nlohmann::json Occupied(const nlohmann::json& dump) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& cell : dump["cells"])
            if (!cell["item"].is_null())
                out.push_back({{"index", cell["index"]}, {"item", cell["item"]}, {"level", cell["level"]}});
        return out;
    }
};

TEST_F(SaveRestartTest, RestartBringsBackTheBoardTheCoinsAndTheLastUnlockedLevel) {
    sim::HostOptions options;
    options.dataDir = dir.string();
    options.date = "2026-01-02T03:04:05Z";
    sim::HeadlessHost host(options);
    // The game scene loads at 1 s; a merge of two level-0 minions discovers level 1.
    auto dumps = Run(host, R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":0,"cell":0}
{"cmd":"dev","action":"spawn","level":0,"cell":1}
{"cmd":"dev","action":"spawn","level":6,"cell":7}
{"cmd":"dev","action":"spawn","level":3,"cell":14}
{"cmd":"advance","seconds":1}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"dev","action":"set_coins","amount":123456789.125}
{"cmd":"dump"}
{"cmd":"restart"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json& before = dumps[0];
    const nlohmann::json& after = dumps[1];
    // Four minions were spawned and one merge turned two into one, leaving three. Checking this
    // first keeps the comparison below from passing on two empty boards.
    ASSERT_EQ(before["LastUnlockedMinion"], 1);
    ASSERT_EQ(Occupied(before).size(), 3u);

    EXPECT_EQ(after["scene"], "Main");
    EXPECT_EQ(Occupied(after), Occupied(before));
    EXPECT_EQ(after["LastUnlockedMinion"], 1);
    // The quit wrote the coins; the minions placed again have paid out since.
    EXPECT_EQ(after["prefs"]["TotalCoins"], platform::StoredDouble::ToText(123456789.125));
    EXPECT_GE(after["TotalCoins"].get<double>(), 123456789.125);
    EXPECT_EQ(after["prefs"]["AllMinionsCount"], 3);
}

}  // namespace
