#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScriptFixture.hpp"

namespace {

using BoostersScriptTest = ScriptFixture;

bool Active(const nlohmann::json& dump, const std::string& path) {
    for (const auto& p : dump["active"])
        if (p == path) return true;
    return dump["texts"].contains(path);
}

// The simple version as a player meets it: once the bonus-box spawner comes due, a round booster
// slides in; a tap on its watch button and a watched video run it for 45 s of real time.
TEST_F(BoostersScriptTest, TheSimpleVersionOffersARoundBoosterWhenTheSpawnerComesDueAndRunsIt45Seconds) {
    std::ofstream(dir / "config.json") << R"({"DefaultValues": {"simple_version_enabled": "true"}})";
    sim::HostOptions options;
    options.simulateAds = true;
    options.scene = "Main_SimpleVersion";
    options.configFile = (dir / "config.json").string();
    // The fourth weapon discovered starts the spawner's first countdown.
    auto dumps = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":2,"cell":0}
{"cmd":"dev","action":"spawn","level":2,"cell":1}
{"cmd":"advance","seconds":1}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":40.2}
{"cmd":"dump","nodes":"Canvas/RoundBoosterOffer"}
{"cmd":"tap","node":"Canvas/RoundBoosterOffer/WatchButton"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
{"cmd":"advance","seconds":44}
{"cmd":"dump"}
{"cmd":"advance","seconds":1.2}
{"cmd":"dump"})",
                     options);
    ASSERT_EQ(dumps.size(), 4u);
    const auto& offer = dumps[0]["roundBoosters"]["offer"];
    EXPECT_EQ(offer["state"], "VideoWaiting");
    EXPECT_EQ(offer["type"], "SpeedUp") << "a new player's first round booster";
    EXPECT_TRUE(offer["shown"].get<bool>());
    EXPECT_EQ(dumps[0]["texts"]["Canvas/RoundBoosterOffer/Name"], "SPEED X2");
    EXPECT_EQ(dumps[0]["prefs"]["RoundBoosterNumber"], 1);

    EXPECT_EQ(dumps[1]["roundBoosters"]["offer"]["state"], "Activated");
    const auto& running = dumps[1]["roundBoosters"]["running"];
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]["name"], "speed");
    EXPECT_NEAR(running[0]["secondsLeft"].get<double>(), 45, 0.1);
    EXPECT_EQ(dumps[1]["timeScale"], 2.5);
    EXPECT_EQ(dumps[1]["texts"]["Canvas/BonusIndicators/SpeedUpIndicator/Timer"], "00:44");
    EXPECT_TRUE(dumps[1]["bonusSpawner"]["counting"].get<bool>()) << "the next countdown started at once";

    EXPECT_EQ(dumps[2]["timeScale"], 2.5);
    EXPECT_EQ(dumps[2]["roundBoosters"]["offer"]["state"], "VideoWaiting") << "the next offer, the booster still running";
    EXPECT_EQ(dumps[3]["timeScale"], 1.0);
    EXPECT_TRUE(dumps[3]["roundBoosters"]["running"].empty());
    EXPECT_FALSE(Active(dumps[3], "Canvas/BonusIndicators/SpeedUpIndicator/Timer"));
}

// The four locked cells open after 1, 2, 5 and 10 watched videos, through their own buttons.
TEST_F(BoostersScriptTest, TheFourLockedCellsOpenAfterOneTwoFiveAndTenVideos) {
    std::ofstream(dir / "config.json") << R"({"DefaultValues": {"simple_version_enabled": "true"}})";
    sim::HostOptions options;
    options.simulateAds = true;
    options.scene = "Main_SimpleVersion";
    options.configFile = (dir / "config.json").string();
    std::string script = R"({"cmd":"advance","seconds":2}
{"cmd":"dump"}
)";
    for (int video = 1; video <= 10; ++video) {
        const int cell = video < 2 ? 12 : video < 5 ? 14 : 15;
        script += R"({"cmd":"tap","node":"Canvas/Board/Cell)" + std::to_string(cell) + R"(/LockedCell/WatchButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dev","action":"close_video_effect"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
)";
    }
    auto dumps = Run(script, options);
    ASSERT_EQ(dumps.size(), 11u);
    auto locked = [&](int video) {
        std::string s;
        for (const auto& cell : dumps[static_cast<std::size_t>(video)]["lockedCells"]) s += cell["locked"].get<bool>() ? "L" : "o";
        return s;
    };
    EXPECT_EQ(locked(0), "LLLL");
    EXPECT_EQ(locked(1), "oLLL");
    EXPECT_EQ(locked(2), "ooLL");
    EXPECT_EQ(locked(4), "ooLL");
    EXPECT_EQ(locked(5), "oooL");
    EXPECT_EQ(locked(9), "oooL");
    EXPECT_EQ(locked(10), "oooo");
    EXPECT_EQ(dumps[3]["texts"]["Canvas/Board/Cell15/LockedCell/Videos"], "3/10");
    EXPECT_EQ(dumps[10]["prefs"]["LockedCell_3_Videos"], 10);
    EXPECT_TRUE(dumps[10]["cells"][15]["IsEmpty"].get<bool>());
}

// The classic game: the card box drops with the discovery of level index 7, is kept by the saved
// board, and its panel reveals six faces; the confirmed bonus runs with its indicator. The next
// box comes 24 hours after the opening, on the resume.
TEST_F(BoostersScriptTest, TheCardBoxDropsAtLevelSevenAndAConfirmedCardRunsItsBonus) {
    auto first = Run(R"({"cmd":"advance","seconds":1.5}
{"cmd":"dev","action":"spawn","level":6,"cell":0}
{"cmd":"dev","action":"spawn","level":6,"cell":1}
{"cmd":"advance","seconds":1}
{"cmd":"drag_cell","from":0,"to":1}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/NewMinionScreen"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"quit"})");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0]["LastUnlockedMinion"], 7);
    EXPECT_TRUE(first[0]["cardsEvent"]["boxOnBoard"].get<bool>());
    int boxCell = -1;
    for (const auto& cell : first[0]["cells"])
        if (cell["item"] == "card_box") boxCell = cell["index"].get<int>();
    ASSERT_GE(boxCell, 0);

    // The next start: the box is back in its cell. Card 2 is the double drop this seed deals.
    auto dumps = Run(R"({"cmd":"advance","seconds":2}
{"cmd":"tap","node":"Canvas/Board/Cell)" + std::to_string(boxCell) + R"(/CardBox"}
{"cmd":"advance","seconds":0.5}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/CardsEventPanel/Window/Card2"}
{"cmd":"advance","seconds":4.5}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/CardsEventPanel/Window/NiceButton"}
{"cmd":"advance","seconds":0.5}
{"cmd":"dump"}
{"cmd":"clock","advance_seconds":86400}
{"cmd":"pause"}
{"cmd":"resume"}
{"cmd":"advance","seconds":2.5}
{"cmd":"dump"}
{"cmd":"dev","action":"open_cards"}
{"cmd":"dev","action":"pick_card","card":1}
{"cmd":"advance","seconds":4.5}
{"cmd":"dev","action":"confirm_card"}
{"cmd":"advance","seconds":0.5}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_TRUE(dumps[0]["cardsEvent"]["panelOpen"].get<bool>()) << "the saved board kept the box";
    EXPECT_EQ(dumps[0]["prefs"]["CardEventsCount"], 1);
    EXPECT_TRUE(dumps[0]["prefs"].contains("CardEventTime"));
    const auto& revealed = dumps[1]["cardsEvent"];
    EXPECT_TRUE(revealed["revealed"].get<bool>());
    EXPECT_EQ(revealed["picked"], 2);
    EXPECT_EQ(revealed["faces"], nlohmann::json::array({"prestige", "card x2", "double drop", "card x10", "auto merge",
                                                        "power up"}))
        << "all six faces, each once";
    EXPECT_FALSE(dumps[2]["cardsEvent"]["panelOpen"].get<bool>());
    ASSERT_EQ(dumps[2]["cardsEvent"]["bonuses"].size(), 1u);
    EXPECT_EQ(dumps[2]["cardsEvent"]["bonuses"][0]["name"], "double_drop");
    EXPECT_EQ(dumps[2]["texts"]["Canvas/BonusIndicators/DoubleDropIndicator/Timer"], "19:59");

    // 24 hours after the opening, the resume brings the next box; its card 1 is the power up.
    EXPECT_TRUE(dumps[3]["cardsEvent"]["boxOnBoard"].get<bool>());
    const auto& bonuses = dumps[4]["cardsEvent"]["bonuses"];
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(bonuses[1]["name"], "power_up");
    EXPECT_EQ(dumps[4]["texts"]["Canvas/BonusIndicators/PowerUpIndicator/Timer"], "19:59");
    EXPECT_EQ(dumps[4]["prefs"]["CardEventsCount"], 2);
}

}  // namespace
