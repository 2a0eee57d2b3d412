/*
 * Drives a headless game with JSON scripts of finger, tap and dev commands and checks the state
 * dumps that come back. The fixture prepares one empty data folder and fixed options per test. A
 * test either hands a script to a host of its own, which keeps its state from one script to the
 * next, or lets the fixture start a new host for each script. Since those hosts share the folder,
 * tests that compare two runs empty it in between. One test needs no game and checks how
 * non-finite numbers are written into a dump.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include <unistd.h>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "ScriptRunner.hpp"
#include "scenes/StateDump.hpp"

namespace {

// Fingers, boxes and the fuller dump, as QA scripts use them.
struct ScriptedInputTest : ::testing::Test {
    std::filesystem::path dir;
    sim::HostOptions options;
    ScriptedInputTest() {
        dir = std::filesystem::temp_directory_path() /
              ("mw-scripted-input-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.dataDir = dir.string();
        options.date = "2026-01-02T03:04:05Z";
    }
    // Hosts are local to a test or to Run, so they are gone before the folder is removed.
    ~ScriptedInputTest() override { std::filesystem::remove_all(dir); }

    // Plays on a host the caller keeps, so a later script goes on from where this one stopped. A
    // refused command leaves as a ScriptError, and the dumps printed before it are lost.
    static std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        return PlayScript(host, script);
    }
    // Starts a new host for the script and ends it on return; only what is in the data folder can
    // carry over to the next call.
    std::vector<nlohmann::json> Run(const std::string& script) {
        sim::HeadlessHost host(options);
        return Run(host, script);
    }
    // Gives each filled cell as its level and "item@index", in dump order: a level-1 minion in
    // cell 5 becomes {1, "minion@5"}.
    static std::vector<std::pair<int, std::string>> Items(const nlohmann::json& dump) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& cell : dump["cells"])
            if (!cell["item"].is_null())
                out.emplace_back(cell["level"].get<int>(), cell["item"].get<std::string>() + "@" +
                                                               std::to_string(cell["index"].get<int>()));
        return out;
    }
};

// Buying here raises upgrades[0] in the dump. The path is pasted between quotes inside the
// scripts, so it must hold no character that JSON escapes.
constexpr const char* kBuyButton = "Canvas/UpgradesPanel/Window/CoinsView/FasterBoxes/BuyButton";

TEST_F(ScriptedInputTest, HoldingABuyButtonForASecondBuysSeveralLevelsAndATapBuysOne) {
    // Ends with a line break because each run appends its own commands, and the runner takes one
    // command per line. Its dump is the state before the touch.
    const std::string open = R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"set_coins","amount":1e12}
{"cmd":"dev","action":"open_upgrades"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
)";
    auto held = Run(open + R"({"cmd":"down","finger":0,"at":")" + kBuyButton + R"("}
{"cmd":"advance","seconds":1}
{"cmd":"up","finger":0}
{"cmd":"dump"})");
    ASSERT_EQ(held.size(), 2u);
    const int before = held[0]["upgrades"][0]["level"];
    EXPECT_GE(held[1]["upgrades"][0]["level"].get<int>() - before, 3);
    EXPECT_LT(held[1]["TotalCoins"].get<double>(), 1e12);

    // The second run must start from the same level as the first, because it is measured against
    // the first run's starting level.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // No time is advanced between down and up, so the hold has no chance to repeat the purchase.
    auto tapped = Run(open + R"({"cmd":"down","finger":0,"at":")" + kBuyButton + R"("}
{"cmd":"up","finger":0}
{"cmd":"dump"})");
    EXPECT_EQ(tapped[1]["upgrades"][0]["level"].get<int>() - before, 1);
}

TEST_F(ScriptedInputTest, ASecondFingerCancelsADragThatWouldHaveMerged) {
    // Both runs share this start: two level-0 minions, with the one from cell 0 held in mid-air at
    // (300,700) when the first dump is taken.
    const std::string board = R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"spawn","level":0,"cell":0}
{"cmd":"dev","action":"spawn","level":0,"cell":5}
{"cmd":"advance","seconds":1}
{"cmd":"down","finger":0,"at":"Canvas/Board/Cell0"}
{"cmd":"move","finger":0,"at":[300,700]}
{"cmd":"dump","nodes":["Canvas/Board/Cell5/Selected","Canvas/Board/Cell6/Selected"]}
)";
    // Finger 1 lands before finger 0 reaches cell 5. Finger 0 then makes the same move and release
    // as in the merging run below, so only the extra finger can explain a different result.
    auto cancelled = Run(board + R"({"cmd":"down","finger":1,"at":[100,100]}
{"cmd":"move","finger":0,"at":"Canvas/Board/Cell5"}
{"cmd":"up","finger":0}
{"cmd":"up","finger":1}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    ASSERT_EQ(cancelled.size(), 2u);
    // While the drag lasts, the cell of the same level lights up and the others do not.
    const auto& nodes = cancelled[0]["nodes"];
    EXPECT_TRUE(nodes["Canvas/Board/Cell5/Selected"]["active"].get<bool>());
    EXPECT_FALSE(nodes["Canvas/Board/Cell6/Selected"]["active"].get<bool>());
    using Items_ = std::vector<std::pair<int, std::string>>;
    // Both minions are back where they were spawned, still at level 0, and no new level was
    // discovered.
    EXPECT_EQ(Items(cancelled[1]), (Items_{{0, "minion@0"}, {0, "minion@5"}}));
    EXPECT_EQ(cancelled[1]["LastUnlockedMinion"], 0);

    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The counterpart without a second finger: the same path merges the pair into one level-1
    // minion in the cell it was dropped on.
    auto merged = Run(board + R"({"cmd":"move","finger":0,"at":"Canvas/Board/Cell5"}
{"cmd":"up","finger":0}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    EXPECT_EQ(Items(merged[1]), (Items_{{1, "minion@5"}}));
}

TEST_F(ScriptedInputTest, ABoxDroppedIntoACellOpensIntoItsLevelAndTakenCellsAreRefused) {
    sim::HeadlessHost host(options);
    // The second crate names no cell, so the game chooses one; that is why the boxes are counted
    // over the whole board below.
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"spawn_crate","level":7,"shop":true,"cell":4}
{"cmd":"dev","action":"spawn_crate","level":3,"shop":false}
{"cmd":"frames","n":1}
{"cmd":"dump","nodes":"Canvas/Board/Cell4/Crate"})");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["cells"][4]["item"], "box");
    EXPECT_EQ(dumps[0]["cells"][4]["level"], 7);
    EXPECT_EQ(dumps[0]["nodes"]["Canvas/Board/Cell4/Crate"]["image"]["sprite"], "crate_shop");
    int boxes = 0;
    for (const auto& cell : dumps[0]["cells"]) boxes += cell["item"] == "box";
    EXPECT_EQ(boxes, 2);

    // Cell 4 still holds the unopened box, so both a crate and a minion must be refused there. The
    // host is used again afterwards.
    for (const char* line : {R"({"cmd":"dev","action":"spawn_crate","level":1,"shop":false,"cell":4})",
                             R"({"cmd":"dev","action":"spawn","level":1,"cell":4})"})
        EXPECT_THROW(Run(host, line), sim::ScriptError) << line;

    // Opening to level 7 also shows that the refused level-1 commands left the box as it was.
    dumps = Run(host, R"({"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/Board/Cell4/Crate"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"})");
    EXPECT_EQ(dumps[0]["cells"][4]["item"], "minion");
    EXPECT_EQ(dumps[0]["cells"][4]["level"], 7);
}

TEST_F(ScriptedInputTest, ASpawnIntoACellAMinionIsOnItsWayToIsRefused) {
    sim::HeadlessHost host(options);
    Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"spawn","level":2,"cell":3})");
    // The script above ends without an advance, so the first minion has not arrived yet. A plain
    // EXPECT_THROW would not do, since the message must name the reserved cell.
    try {
        Run(host, R"({"cmd":"dev","action":"spawn","level":0,"cell":3})");
        ADD_FAILURE() << "a second minion was sent to a reserved cell";
    } catch (const sim::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("cell 3 is reserved"), std::string::npos) << e.what();
    }
    auto dumps = Run(host, R"({"cmd":"frames","n":2}
{"cmd":"dump","nodes":"Canvas/Board/Cell3"})");
    int minions = 0;
    for (const auto& [path, node] : dumps[0]["nodes"].items()) minions += path == "Canvas/Board/Cell3/Minion";
    EXPECT_EQ(minions, 1);
    // Level 2 belongs to the first minion; the refused one had level 0.
    EXPECT_EQ(dumps[0]["cells"][3]["level"], 2);
}

TEST_F(ScriptedInputTest, SetCoinsTakesNonFiniteAmountsAsTheDumpWritesThem) {
    sim::HeadlessHost host(options);
    // JSON has no literals for infinity or NaN, so the amounts are passed as text, spelled as in
    // the dump.
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"set_coins","amount":"Infinity"}
{"cmd":"dump"}
{"cmd":"dev","action":"set_coins","amount":"-Infinity"}
{"cmd":"dump"}
{"cmd":"dev","action":"set_coins","amount":"NaN"}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["TotalCoins"], "Infinity");
    EXPECT_EQ(dumps[0]["texts"]["Canvas/TopBar/CoinsText"], "Infinity");
    EXPECT_EQ(dumps[1]["TotalCoins"], "-Infinity");
    // A NaN total shows as 0, and the game repairs it as soon as it shows.
    EXPECT_EQ(dumps[2]["TotalCoins"], 1'000'000.0);
    bool repaired = false;
    for (const auto& entry : dumps[2]["log"]) repaired |= entry["text"] == "Fixing NAN!";
    EXPECT_TRUE(repaired);
}

// Covers a value at the top, inside an array and inside an object in that array. Finite numbers
// and ordinary text such as "NaN?" must stay as they are. Left alone, the library would write
// non-finite numbers as null.
TEST(StateDump, NonFiniteNumbersAnywhereInADumpBecomeText) {
    const double inf = std::numeric_limits<double>::infinity();
    nlohmann::json dump{{"a", std::nan("")}, {"list", {1.5, -inf, {{"b", inf}}}}, {"n", 2}, {"s", "NaN?"}};
    scenes::WriteNonFiniteAsText(dump);
    EXPECT_EQ(dump.dump(), R"({"a":"NaN","list":[1.5,"-Infinity",{"b":"Infinity"}],"n":2,"s":"NaN?"})");
}

TEST_F(ScriptedInputTest, TheDumpShowsTheDropTimerTheAudioSourcesAndWhatButtonsLookLike) {
    auto dumps = Run(std::string(R"({"cmd":"advance","seconds":2}
{"cmd":"dump"}
{"cmd":"advance","seconds":3}
{"cmd":"dump","nodes":")") + kBuyButton + R"("})");
    ASSERT_EQ(dumps.size(), 2u);
    // The timer starts 2 s into the game scene with a full interval of 7.9 s at level 0.
    EXPECT_FALSE(dumps[0]["dropTimer"]["running"].get<bool>());
    // The scene loads at 1 s, so the timer starts near 3 s: after the first dump at 2 s and about
    // 2 s before this one at 5 s. Some 5.9 s of the 7.9 s should be left.
    const auto& timer = dumps[1]["dropTimer"];
    EXPECT_TRUE(timer["running"].get<bool>());
    EXPECT_NEAR(timer["interval"].get<double>(), 7.9, 1e-5);
    EXPECT_LT(timer["timeLeft"].get<double>(), timer["interval"].get<double>());
    EXPECT_GT(timer["fill"].get<double>(), 0.0);

    // Without this flag a dump that lacks the music source would skip the checks in the loop and
    // pass.
    bool music = false;
    for (const auto& source : dumps[1]["audioSources"])
        if (source["name"] == "Music") {
            music = true;
            EXPECT_TRUE(source["loop"].get<bool>());
            EXPECT_GT(source["volume"].get<double>(), 0.0);
            EXPECT_DOUBLE_EQ(source["pitch"].get<double>(), 1.0);
        }
    EXPECT_TRUE(music);

    // The panel is closed: its buy button is there but not active, drawn gray with no coins.
    const auto& button = dumps[1]["nodes"][kBuyButton];
    EXPECT_FALSE(button["active"].get<bool>());
    EXPECT_EQ(button["image"]["sprite"], "btn_buy_coins_gray");
    EXPECT_EQ(button["image"]["alpha"], 1.0);
    // Asking for one node also brings its children, here the price label. A dump command that asks
    // for none has no "nodes" key.
    EXPECT_TRUE(dumps[1]["nodes"].contains(std::string(kBuyButton) + "/Price"));
    EXPECT_FALSE(dumps[0].contains("nodes"));
}

}  // namespace
