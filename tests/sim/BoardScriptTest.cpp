/*
 * Plays short command scripts on a headless host and checks the board in the JSON dumps they
 * print. The fixture empties a directory named after the running test, Run builds a host on it and
 * hands the script to PlayScript, and the test body compares the dumps that come back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "ScriptRunner.hpp"

namespace {

struct BoardScriptTest : ::testing::Test {
    std::filesystem::path dir;
    BoardScriptTest() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-board-script-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of an interrupted run go first, since a save found here could change the board
        // the script starts from.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BoardScriptTest() override { std::filesystem::remove_all(dir); }

    std::vector<nlohmann::json> Run(const std::string& device, const std::string& script) {
        sim::HostOptions o;
        o.dataDir = dir.string();
        o.date = "2026-01-02T03:04:05Z";
        o.device = device;
        // The host ends with this call, so a second Run in one test starts a new host on the same
        // directory.
        sim::HeadlessHost host(o);
        return PlayScript(host, script);
    }
};

TEST_F(BoardScriptTest, TwoLevelZeroMinionsDraggedTogetherMakeOneLevelOneAndOpenTheDiscoveryScreen) {
    auto dumps = Run("phone", R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":0,"cell":0}
{"cmd":"dev","action":"spawn","level":0,"cell":5}
{"cmd":"frames","n":1}
{"cmd":"dump"}
{"cmd":"drag_cell","from":0,"to":5}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 2u);
    const auto& before = dumps[0];
    const auto& after = dumps[1];
    EXPECT_EQ(before["cells"][0]["item"], "minion");
    EXPECT_EQ(before["cells"][5]["level"], 0);

    int minions = 0;
    for (const auto& cell : after["cells"]) minions += cell["item"] == "minion";
    EXPECT_EQ(minions, 1);
    EXPECT_EQ(after["cells"][5]["item"], "minion");
    EXPECT_EQ(after["cells"][5]["level"], 1);
    EXPECT_TRUE(after["cells"][0]["item"].is_null());
    EXPECT_TRUE(after["cells"][0]["IsEmpty"].get<bool>());
    EXPECT_EQ(after["LastUnlockedMinion"], 1);
    // base(0) + 2 x base(1), paid at once.
    double paid = after["TotalCoins"].get<double>() - before["TotalCoins"].get<double>();
    // 3.5 + 22.40000033378601 makes about 25.9 coins. The script advances no time between the drag
    // and the second dump, which keeps production out of the difference.
    EXPECT_DOUBLE_EQ(paid, 3.5 + 2 * 11.200000166893005);
    bool screen = false;
    for (const auto& path : after["active"]) screen |= path == "Canvas/NewMinionScreen";
    EXPECT_TRUE(screen);
    EXPECT_EQ(after["texts"]["Canvas/NewMinionScreen/Name"], "2. Revolver");
}

TEST_F(BoardScriptTest, ATabletBoardHasFifteenCellsInPlay) {
    auto dumps = Run("tablet", R"({"cmd":"advance","seconds":1.5}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_EQ(dumps[0]["cells"].size(), 16u);
    // The dump lists 16 cells on a tablet too. Index 15 is the one out of play and reports itself
    // as not empty although nothing was spawned there; index 14 is the fifteenth and last in play.
    EXPECT_FALSE(dumps[0]["cells"][15]["IsEmpty"].get<bool>());
    EXPECT_TRUE(dumps[0]["cells"][14]["IsEmpty"].get<bool>());
}

// Cells run from 0 to 15 and levels from 0 to 504, so 16 and 505 are the first values past each
// end. The other argument is valid in both scripts.
TEST_F(BoardScriptTest, ASpawnOutsideTheBoardIsRefused) {
    EXPECT_THROW(Run("phone", R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":0,"cell":16})"),
                 std::exception);
    EXPECT_THROW(Run("phone", R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":505,"cell":1})"),
                 std::exception);
}

}  // namespace
