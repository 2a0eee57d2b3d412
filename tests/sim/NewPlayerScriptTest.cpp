#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "ScriptRunner.hpp"

namespace {

// A new player as the command line starts one: the tutorial plays and the configuration is
// downloaded from the local service on loopback, which serves assets/remote-config.json.
struct NewPlayerScriptTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("mw-newplayer-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    sim::HostOptions options;
    NewPlayerScriptTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.dataDir = dir.string();
        options.date = "2026-01-02T03:04:05Z";
        options.newPlayerTutorial = true;
        options.downloadConfig = true;
    }
    ~NewPlayerScriptTest() override { std::filesystem::remove_all(dir); }

    std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        return PlayScript(host, script);
    }
    static bool Logged(const nlohmann::json& dump, const std::string& text) {
        for (const auto& line : dump["log"])
            if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NewPlayerScriptTest, DownloadsCachesAndOnAFailedSecondDownloadUsesTheCache) {
    std::string cohort;
    {
        sim::HeadlessHost host(options);
        auto dumps = Run(host, R"({"cmd":"advance","seconds":3.5}
{"cmd":"dump"}
)");
        ASSERT_EQ(dumps.size(), 1u);
        const auto& d = dumps[0];
        EXPECT_EQ(d["config"]["pipeline"], "server");
        EXPECT_EQ(d["scene"], "Main");  // the shipped document keeps the classic game
        ASSERT_TRUE(d["ABTEST"].is_string());
        cohort = d["ABTEST"];
        EXPECT_NE(d["config"]["debugText"].get<std::string>().find("\nconfig saved to file"), std::string::npos);
        EXPECT_EQ(d["tutorial"]["step"], 0);
        EXPECT_EQ(d["tutorial"]["active"], true);
    }
    std::ifstream cached(dir / "save.txt");
    std::stringstream cachedText;
    cachedText << cached.rdbuf();
    EXPECT_NE(cachedText.str().find("\"ABTests\""), std::string::npos);

    options.configUrl = "http://127.0.0.1:1/config.json";  // nobody listens there
    sim::HeadlessHost host(options);
    auto dumps = Run(host, R"({"cmd":"advance","seconds":3.5}
{"cmd":"dump"}
)");
    EXPECT_EQ(dumps[0]["config"]["pipeline"], "cache");
    EXPECT_TRUE(Logged(dumps[0], "ERROR: "));
    EXPECT_EQ(dumps[0]["ABTEST"], cohort);
}

TEST_F(NewPlayerScriptTest, TheTutorialIsPlayedAndAResumedRestartFinishesIt) {
    sim::HeadlessHost host(options);
    auto dumps = Run(host, R"({"cmd":"advance","seconds":3.5}
{"cmd":"tap","node":"Canvas/Tutorial/Welcome/NextButton"}
{"cmd":"advance","seconds":0.5}
{"cmd":"dump"}
{"cmd":"drag_cell","from":1,"to":2}
{"cmd":"advance","seconds":2}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":0.5}
{"cmd":"restart"}
{"cmd":"advance","seconds":10}
{"cmd":"tap","node":"Canvas/TutorialAnimationPanel/Window/NextButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["tutorial"]["step"], 3);
    EXPECT_EQ(dumps[1]["tutorial"]["step"], 9);
    EXPECT_EQ(dumps[1]["tutorial"]["active"], false);
    EXPECT_EQ(dumps[1]["prefs"]["TutorialStep"], 9);
    EXPECT_EQ(dumps[1]["dropTimer"]["running"], true);
}

// A new player who only closes the screens put in front of them: 10 s after the start the
// welcome closes by itself, 10 s later the two minions merge by themselves; a restart while the
// explanation panel plays shows it again, and its Next opens the game. The downloaded
// configuration put the player into a cohort, stored once.
TEST_F(NewPlayerScriptTest, APlayerLeftAloneFinishesTheTutorialInACohortAndARestartDuringThePanelPlaysItAgain) {
    options.seed = 4;  // a seed whose draw joins the tests (80 % of new players do)
    sim::HeadlessHost host(options);
    auto dumps = Run(host, R"({"cmd":"advance","seconds":3.5}
{"cmd":"dump","nodes":"Canvas/TopBar"}
{"cmd":"advance","seconds":11}
{"cmd":"dump"}
{"cmd":"advance","seconds":12}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":3}
{"cmd":"dump"}
{"cmd":"restart"}
{"cmd":"advance","seconds":4}
{"cmd":"dump"}
{"cmd":"advance","seconds":7}
{"cmd":"tap","node":"Canvas/TutorialAnimationPanel/Window/NextButton"}
{"cmd":"advance","seconds":3}
{"cmd":"dump","nodes":"Canvas/TopBar"}
)");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[0]["config"]["pipeline"], "server");
    const std::string cohort = dumps[0]["ABTEST"];
    EXPECT_NE(cohort, "NONE_REFERENCE_GROUP");
    EXPECT_EQ(dumps[0]["prefs"]["ABTestCurrentCohort"], 0);
    EXPECT_EQ(dumps[0]["tutorial"]["step"], 0);
    EXPECT_FALSE(dumps[0]["nodes"]["Canvas/TopBar"]["active"].get<bool>());  // hidden during the tutorial

    // The welcome closed by itself: two level-0 minions and the finger.
    EXPECT_EQ(dumps[1]["tutorial"]["step"], 3);
    EXPECT_TRUE(dumps[1]["tutorial"]["fingerHint"].get<bool>());
    int levelZero = 0;
    for (const auto& cell : dumps[1]["cells"]) levelZero += cell["item"] == "minion" && cell["level"] == 0;
    EXPECT_EQ(levelZero, 2);

    // Merged by the tutorial, the panel runs; a restart at step 4 plays it again.
    EXPECT_EQ(dumps[2]["tutorial"]["step"], 4);
    EXPECT_TRUE(dumps[2]["tutorial"]["autoMerged"].get<bool>());
    EXPECT_EQ(dumps[3]["tutorial"]["step"], 4);
    EXPECT_TRUE(dumps[3]["tutorial"]["panelRunning"].get<bool>());
    EXPECT_EQ(dumps[3]["ABTEST"], cohort);  // assigned once

    const auto& done = dumps[4];
    EXPECT_EQ(done["tutorial"]["step"], 9);
    EXPECT_FALSE(done["tutorial"]["active"].get<bool>());
    EXPECT_EQ(done["prefs"]["TutorialStep"], 9);
    EXPECT_TRUE(done["dropTimer"]["running"].get<bool>());
    EXPECT_TRUE(done["nodes"]["Canvas/TopBar"]["active"].get<bool>());
    EXPECT_TRUE(done["nodes"]["Canvas/TopBar/CoinsCounter"]["active"].get<bool>());
    EXPECT_EQ(done["ABTEST"], cohort);
    bool finished = false;
    for (const auto& event : done["analytics"])
        finished |= event["name"] == "tutorial" && event["params"]["step_name"] == "04_animation_watched";
    EXPECT_TRUE(finished);
}

}  // namespace
