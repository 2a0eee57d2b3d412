#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScriptFixture.hpp"

namespace {

using SpecialBoxesScriptTest = ScriptFixture;

// One host played line by line, so a step can use what the last dump showed.
struct Play {
    sim::HeadlessHost host;
    explicit Play(sim::HostOptions options) : host(std::move(options)) {}
    void Line(const std::string& line) { PlayScript(host, line); }
    void Advance(double seconds) { Line(R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}"); }
    void Tap(const std::string& node) { Line(R"({"cmd":"tap","node":")" + node + R"("})"); }
    void Dev(const std::string& action, const std::string& args = "") {
        Line(R"({"cmd":"dev","action":")" + action + "\"" + (args.empty() ? "" : "," + args) + "}");
    }
    nlohmann::json Dump() { return PlayScript(host, R"({"cmd":"dump"})").at(0); }
    // The first special box of this kind on the board, as the dump lists it.
    nlohmann::json Box(const nlohmann::json& dump, const std::string& kind) {
        for (const auto& box : dump["specialBoxes"]["boxes"])
            if (box["kind"] == kind) return box;
        return nullptr;
    }
    void TapBox(const nlohmann::json& box) { Tap("Canvas/Board/" + box["cell"].get<std::string>() + "/BonusBox"); }
    // Merges equal minions as a player would, so that at most one pair is left on the board.
    void MergePairs() {
        for (int round = 0; round < 8; ++round) {
            std::map<int, std::vector<int>> byLevel;
            const nlohmann::json dump = Dump();
            for (const auto& cell : dump["cells"])
                if (cell["item"] == "minion") byLevel[cell["level"].get<int>()].push_back(cell["index"].get<int>());
            bool merged = false;
            for (const auto& [level, cells] : byLevel)
                for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
                    Line(R"({"cmd":"drag_cell","from":)" + std::to_string(cells[i]) + R"(,"to":)" +
                         std::to_string(cells[i + 1]) + "}");
                    merged = true;
                }
            if (!merged) return;
            Advance(0.5);
        }
    }
    // Closes the reward panel once it may close.
    void CloseReward() {
        Advance(0.6);
        Tap("Canvas/VideoWatchedEffect/Window/CloseButton");
    }
};

sim::HostOptions Options(const std::string& dir, bool ads = true) {
    sim::HostOptions options;
    options.dataDir = dir;
    options.date = "2026-01-02T03:04:05Z";
    options.simulateAds = ads;
    return options;
}

// A first run: the fourth minion brings the free weapons box at once; its panel's free button
// and the reward panel start a delivery of 18 at the box level. A later start drops the next
// one (a video box) 3 s plus the first-drop time in.
TEST_F(SpecialBoxesScriptTest, TheFourthMinionBringsTheFreeWeaponsBoxAndItsDelivery) {
    Play play(Options(dir.string()));
    play.Advance(1.5);
    play.Dev("spawn", R"("level":2,"cell":0)");
    play.Dev("spawn", R"("level":2,"cell":1)");
    play.Advance(0.5);
    play.Line(R"({"cmd":"drag_cell","from":1,"to":0})");
    play.Advance(3);
    play.Tap("Canvas/NewMinionScreen");
    play.Advance(2);
    auto d = play.Dump();
    ASSERT_EQ(d["LastUnlockedMinion"], 3);
    const auto box = play.Box(d, "WeaponBox");
    ASSERT_FALSE(box.is_null()) << d["specialBoxes"].dump();
    EXPECT_FALSE(box["golden"].get<bool>());
    play.TapBox(box);
    play.Advance(0.5);
    d = play.Dump();
    EXPECT_EQ(d["texts"]["Canvas/GameEventsPanel/Window/Title"], "FREE WEAPONS BOX");
    play.Tap("Canvas/GameEventsPanel/Window/FreeButton");
    play.Advance(0.2);
    EXPECT_EQ(play.Dump()["texts"]["Canvas/VideoWatchedEffect/Window/Text"], "+18 NEW SKINS DROPPING NOW. cool!");
    play.CloseReward();
    play.Advance(3);
    d = play.Dump();
    const auto& delivery = d["specialBoxes"]["weaponsDelivery"];
    EXPECT_GT(delivery["dropped"].get<int>(), 3);
    EXPECT_EQ(delivery["dropped"].get<int>() + delivery["leftToDrop"].get<int>(), 18);
    EXPECT_EQ(delivery["level"], 0);
    EXPECT_EQ(d["prefs"]["WeaponBoxUsedBefore"], 1);

}

// Reaches the fourth minion by a merge and closes its screen.
void FourthMinion(Play& play) {
    play.Advance(1.5);
    play.Dev("spawn", R"("level":2,"cell":0)");
    play.Dev("spawn", R"("level":2,"cell":1)");
    play.Advance(0.5);
    play.Line(R"({"cmd":"drag_cell","from":1,"to":0})");
    play.Advance(3);
    play.Tap("Canvas/NewMinionScreen");
    play.Advance(1);
}

// A box left to expire comes again on a later start: 3 s, then the first-drop time (30 s).
TEST_F(SpecialBoxesScriptTest, ALaterStartDropsTheWeaponsBoxAboutThirtyThreeSecondsIn) {
    {
        Play play(Options(dir.string()));
        FourthMinion(play);
        ASSERT_FALSE(play.Box(play.Dump(), "WeaponBox").is_null());
        play.Line(R"({"cmd":"quit"})");
    }
    Play play(Options(dir.string()));
    play.Advance(32);  // the splash's second, then 3 s and 30 s of the game scene, nearly
    play.MergePairs();  // the box waits while two equal pairs are on the board
    EXPECT_TRUE(play.Box(play.Dump(), "WeaponBox").is_null());
    play.Advance(2.5);
    const auto d = play.Dump();
    const auto box = play.Box(d, "WeaponBox");
    ASSERT_FALSE(box.is_null()) << d["specialBoxes"].dump();
    EXPECT_EQ(box["lifetime"], 30.0);
}

// Three video boxes later the third is golden: it lives 60 s and delivers three levels higher.
TEST_F(SpecialBoxesScriptTest, TheThirdVideoBoxIsGoldenAndDeliversThreeLevelsHigher) {
    Play play(Options(dir.string()));
    FourthMinion(play);
    play.Line(R"({"cmd":"dev","action":"set_pref","key":"WeaponBoxUsedBefore","int":1})");
    play.Advance(31);  // the free box goes
    nlohmann::json box;
    for (int i = 1; i <= 3; ++i) {
        play.MergePairs();
        play.Dev("run_special_timer", R"("name":"weapons")");
        play.Advance(0.5);
        const auto d = play.Dump();
        box = play.Box(d, "WeaponBox");
        ASSERT_FALSE(box.is_null()) << i << d["specialBoxes"].dump() << d["cells"].dump() << d["active"].dump();
        EXPECT_EQ(box["golden"].get<bool>(), i == 3) << i;
        EXPECT_EQ(box["lifetime"], i == 3 ? 60.0 : 30.0) << i;
        if (i < 3) play.Advance(31);
    }
    play.TapBox(box);
    play.Advance(0.5);
    auto d = play.Dump();
    EXPECT_TRUE(d["specialBoxes"]["golden"]["panelOpen"].get<bool>());
    EXPECT_EQ(d["texts"]["Canvas/GoldenBoxPanel/Window/Description"], "OPEN THIS SKIN BOX TO GET INSTANT +18 EPIC SKINS!");
    play.Tap("Canvas/GoldenBoxPanel/Window/WatchButton");
    play.Advance(1);
    EXPECT_EQ(play.Dump()["texts"]["Canvas/VideoWatchedEffect/Window/Text"], "+18 NEW EPIC SKINS DROPPING NOW. cool!");
    play.CloseReward();
    play.Advance(2);
    d = play.Dump();
    EXPECT_TRUE(play.Box(d, "WeaponBox").is_null());
    EXPECT_EQ(d["specialBoxes"]["golden"]["delivery"]["level"], 3);
    EXPECT_GT(d["specialBoxes"]["golden"]["delivery"]["dropped"].get<int>(), 0);
}

// The bomb doubles the game's speed and its production for 15 s of real time, then ends.
TEST_F(SpecialBoxesScriptTest, ADiscoBombDoublesSpeedAndProductionForFifteenSeconds) {
    Play play(Options(dir.string()));
    play.Advance(1.5);
    play.Dev("drop_special_box", R"("kind":"disco_bomb")");
    play.Advance(0.5);
    auto d = play.Dump();
    const auto bomb = play.Box(d, "BoogieBomb");
    ASSERT_FALSE(bomb.is_null());
    play.TapBox(bomb);
    play.Advance(1);
    EXPECT_EQ(play.Dump()["texts"]["Canvas/VideoWatchedEffect/Window/Text"],
              "x2 TIME BOOST \nx2 PROFIT BOOST \nfor 15 seconds!");
    play.CloseReward();
    d = play.Dump();
    EXPECT_EQ(d["timeScale"], 2.0);
    EXPECT_TRUE(d["specialBoxes"]["disco"]["running"].get<bool>());
    EXPECT_NEAR(d["specialBoxes"]["disco"]["secondsLeft"].get<double>(), 30, 0.2);
    play.Advance(14.5);
    EXPECT_TRUE(play.Dump()["specialBoxes"]["disco"]["running"].get<bool>());
    play.Advance(1);
    d = play.Dump();
    EXPECT_FALSE(d["specialBoxes"]["disco"]["running"].get<bool>());
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_TRUE(d["specialBoxes"]["discoSpawner"]["counting"].get<bool>());
}

// Without a video (the shipped branch) a due box keeps trying and nothing drops.
TEST_F(SpecialBoxesScriptTest, WithoutVideosTheSpawnersWaitAndTheActionsSayWhatIsWrong) {
    Play play(Options(dir.string(), false));
    play.Advance(1.5);
    play.Dev("run_special_timer", R"("name":"weapons")");
    play.Dev("run_special_timer", R"("name":"disco_bomb")");
    play.Advance(5);
    const auto d = play.Dump();
    EXPECT_TRUE(d["specialBoxes"]["boxes"].empty());
    EXPECT_TRUE(d["specialBoxes"]["weaponsSpawner"]["attempting"].get<bool>());
    EXPECT_GE(d["specialBoxes"]["discoSpawner"]["attempts"].get<int>(), 3);
    EXPECT_THROW(play.Dev("drop_special_box", R"("kind":"hat")"), sim::ScriptError);
    EXPECT_THROW(play.Dev("run_special_timer"), sim::ScriptError);
}

}  // namespace
