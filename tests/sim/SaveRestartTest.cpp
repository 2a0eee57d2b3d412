#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// The knives box, the pick-a-box gift and the timed rewards' crates are kept as themselves: a
// trip to the NFT layer, or a kill after the app went to the background, brings each back in its
// cell, and a tap still opens it.
struct KeptBoxesTest : SaveRestartTest {
    static constexpr const char* kKinds[] = {"knives_box", "pick_a_box", "CoinsBoxCrate", "MysteryBoxCrate"};
    static constexpr const char* kNodes[] = {"KnivesBox", "PickABoxGift", "CoinsBoxCrate", "MysteryBoxCrate"};

    sim::HostOptions Options(const std::filesystem::path& folder) const {
        sim::HostOptions options;
        options.dataDir = folder.string();
        options.date = "2026-01-02T03:04:05Z";
        return options;
    }
    // One of each on a board that produces coins.
    static void DropEveryKind(sim::HeadlessHost& host) {
        host.Advance(1.5);
        host.Dev({{"action", "spawn"}, {"level", 5}, {"cell", 0}});
        host.Advance(2.5);  // a production pass: the gift needs coins per second
        host.Dev({{"action", "knives_box"}});
        host.Dev({{"action", "pick_a_box_box"}});
        host.Dev({{"action", "timer_now"}, {"name", "coins_box"}});
        host.Dev({{"action", "timer_now"}, {"name", "mystery_box"}});
        host.Advance(0.5);
    }
    // Kind -> cell of every kept box on the board.
    static std::map<std::string, int> KeptBoxes(const nlohmann::json& dump) {
        std::map<std::string, int> out;
        for (const auto& cell : dump["cells"])
            for (const char* kind : kKinds)
                if (cell["item"] == kind) out[kind] = cell["index"].get<int>();
        return out;
    }
    static std::string NodeOf(const std::string& kind, int cell) {
        for (std::size_t i = 0; i < std::size(kKinds); ++i)
            if (kind == kKinds[i]) return "Canvas/Board/Cell" + std::to_string(cell) + "/" + kNodes[i];
        return "";
    }
    // What the game left on disk when it was killed now.
    std::filesystem::path CopyOfTheSave(const std::string& name) const {
        const std::filesystem::path copy = dir / name;
        std::filesystem::copy(dir / "data", copy, std::filesystem::copy_options::recursive);
        return copy;
    }
};

TEST_F(KeptBoxesTest, ATripToTheNftLayerAndBackKeepsEveryKind) {
    sim::HeadlessHost host(Options(dir / "data"));
    DropEveryKind(host);
    const auto before = KeptBoxes(host.Dump());
    ASSERT_EQ(before.size(), 4u);

    host.Dev({{"action", "nft_enter"}});
    host.Advance(1.5);
    ASSERT_EQ(host.Dump()["scene"], "Nft");
    host.Tap("Canvas/AuthPanel/Window/Guest");
    host.Advance(6);
    host.Tap("Canvas/TutorialPanel/Window/Step0/Next");
    host.Tap("Canvas/TutorialPanel/Window/Step1/Next");
    host.Tap("Canvas/TutorialPanel/Window/Step2/GetStarted");
    host.Advance(1);
    host.Tap("Canvas/BottomNavigator/Back");
    host.Advance(2);
    const nlohmann::json back = host.Dump();
    ASSERT_EQ(back["scene"], "Main");
    EXPECT_EQ(KeptBoxes(back), before);

    // Still itself: a tap opens the fight.
    host.Tap(NodeOf("knives_box", before.at("knives_box")));
    host.Advance(0.5);
    const nlohmann::json opened = host.Dump();
    EXPECT_TRUE(opened["minigames"]["knives"]["open"].get<bool>());
    EXPECT_EQ(KeptBoxes(opened).count("knives_box"), 0u);
}

TEST_F(KeptBoxesTest, AKillAfterAPauseKeepsTheBoxesStillClosedAndNotTheOpenedOne) {
    std::filesystem::path killed;
    std::map<std::string, int> before;
    {
        sim::HeadlessHost host(Options(dir / "data"));
        DropEveryKind(host);
        before = KeptBoxes(host.Dump());
        ASSERT_EQ(before.size(), 4u);
        host.Tap(NodeOf("CoinsBoxCrate", before["CoinsBoxCrate"]));  // paid now: gone for good
        host.Advance(0.5);
        host.Pause();
        killed = CopyOfTheSave("killed");
    }
    sim::HeadlessHost host(Options(killed));
    host.Advance(3);
    before.erase("CoinsBoxCrate");
    const nlohmann::json dump = host.Dump();
    EXPECT_EQ(KeptBoxes(dump), before);
    EXPECT_EQ(dump["prefs"]["BoardItemsCount"], 3);
    host.Tap(NodeOf("pick_a_box", before["pick_a_box"]));
    host.Advance(0.5);
    EXPECT_TRUE(host.Dump()["minigames"]["pickABox"]["open"].get<bool>());
}

// A tank clears the board a second after it is paid: a kill after a pause, or a quit, inside that
// second brings back the tank without the weapons it was paid for.
TEST_F(KeptBoxesTest, ATankBuiltJustBeforeTheGameGoesAwayComesBackWithoutTheWeapons) {
    std::filesystem::path killed;
    {
        sim::HeadlessHost host(Options(dir / "data"));
        host.Advance(1.5);
        for (int cell : {0, 1, 2, 3}) host.Dev({{"action", "spawn"}, {"level", 9}, {"cell", cell}});
        host.Advance(3);
        host.Dev({{"action", "set_gold"}, {"value", 150}});
        host.Dev({{"action", "build_tank"}});
        host.Advance(0.2);
        host.Pause();
        killed = CopyOfTheSave("killed");
        host.Resume();
        host.Restart();  // the quit lands inside that second as well
        host.Advance(3);
        const nlohmann::json quit = host.Dump();
        EXPECT_TRUE(Occupied(quit).empty());
        EXPECT_EQ(quit["TotalStars"], 1);
        EXPECT_EQ(quit["TotalGold"], 50);
    }
    sim::HeadlessHost host(Options(killed));
    host.Advance(3);
    const nlohmann::json dump = host.Dump();
    EXPECT_TRUE(Occupied(dump).empty());
    EXPECT_EQ(dump["TotalStars"], 1);
    EXPECT_EQ(dump["TotalGold"], 50);
}
