/*
 * Plays JSON-line scripts into a headless game and checks the state dumps they give back. A
 * script's dump lines fill the returned vector in order, so dumps[1] is the state at the second
 * one. The tests for the quit and options panels hand one script to the fixture's Run, while the
 * trial test keeps its own host because its second script depends on what the first one dumped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "platform/StoredDouble.hpp"

namespace {

using BoardFeaturesScriptTest = ScriptFixture;

TEST_F(BoardFeaturesScriptTest, TheGoldenFingerBoxOpensTheTrialWhichLastsAcrossARestart) {
    sim::HostOptions options;
    options.dataDir = dir.string();
    options.date = "2026-01-02T03:04:05Z";
    sim::HeadlessHost host(options);
    // The box's cell is known only once it has dropped, so this script ends with a dump to find
    // it, and the same running host then plays the taps.
    auto first = PlayScript(host, R"({"cmd":"advance","seconds":4}
{"cmd":"dev","action":"golden_finger_box"}
{"cmd":"frames","n":2}
{"cmd":"dump"}
)");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]["board_features"]["golden_finger"]["box_on_board"]);
    // Stays -1 if no cell holds the box, which stops the test before a path with a bad cell number
    // is built.
    int boxCell = -1;
    for (const auto& cell : first[0]["cells"])
        if (cell["item"] == "StickyFingerBox") boxCell = cell["index"];
    ASSERT_GE(boxCell, 0) << first[0]["cells"].dump();

    const std::string box = "Canvas/Board/Cell" + std::to_string(boxCell) + "/StickyFingerBox";
    // The raw string is closed and reopened around the box path to splice it into the tap line.
    auto dumps = PlayScript(host, R"({"cmd":"advance","seconds":1}
{"cmd":"tap","node":")" + box + R"("}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/GoldenFingerStartPanel/Window/TryButton"}
{"cmd":"advance","seconds":30}
{"cmd":"dump"}
{"cmd":"restart"}
{"cmd":"advance","seconds":2}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_NE(std::find(dumps[0]["active"].begin(), dumps[0]["active"].end(), "Canvas/GoldenFingerStartPanel"),
              dumps[0]["active"].end())
        << dumps[0]["active"].dump();
    EXPECT_TRUE(dumps[1]["board_features"]["golden_finger"]["active"]) << dumps[1]["board_features"].dump();
    // 30 s after the tap 270 s are left, so the trial began with about 300; 270 s is also the
    // 04:30 of the timer.
    EXPECT_NEAR(dumps[1]["board_features"]["golden_finger"]["seconds_left"].get<double>(), 270, 1);
    EXPECT_EQ(dumps[1]["texts"]["Canvas/DropSlider/GoldenFingerTimer"], "04:30");
    // The restart took a few seconds: the trial goes on from its stored end.
    EXPECT_TRUE(dumps[2]["board_features"]["golden_finger"]["active"]);
    // 270 s less the 2 s advanced after the restart.
    EXPECT_NEAR(dumps[2]["board_features"]["golden_finger"]["seconds_left"].get<double>(), 268, 2);
}

TEST_F(BoardFeaturesScriptTest, TheBackKeyOpensTheQuitPanelAndItsQuitSavesThenEndsTheGame) {
    // Staying closes the panel, so the back key has to open it a second time before the quit
    // button can be tapped.
    auto dumps = Run(R"({"cmd":"advance","seconds":5}
{"cmd":"dev","action":"set_coins","amount":4242}
{"cmd":"key","key":"back"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/QuitPanel/Window/StayButton"}
{"cmd":"key","key":"back"}
{"cmd":"tap","node":"Canvas/QuitPanel/Window/QuitButton"}
{"cmd":"dump"}
{"cmd":"advance","seconds":1}
{"cmd":"dump"}
)");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_TRUE(dumps[0]["board_features"]["quit_panel"]["open"]);
    EXPECT_NE(dumps[0]["texts"]["Canvas/QuitPanel/Window/Message"].get<std::string>().find("saved"), std::string::npos);
    // Saved as it quit, and no frame runs after.
    EXPECT_EQ(platform::StoredDouble::Parse(dumps[1]["prefs"]["TotalCoins"].get<std::string>()),
              dumps[1]["TotalCoins"].get<double>());
    // A lower bound, so coins earned on top of the 4242 do not fail the test.
    EXPECT_GE(dumps[1]["TotalCoins"].get<double>(), 4242);
    // A whole second was advanced between these two dumps, so an equal frame number shows that the
    // game has ended.
    EXPECT_EQ(dumps[2]["frame"], dumps[1]["frame"]);
}

TEST_F(BoardFeaturesScriptTest, TheOptionsPanelSwitchesEachOptionAndTheDumpShowsThem) {
    // After the restart the text size is set to 100 with the panel already open, so the title has
    // to change size in place.
    auto dumps = Run(R"({"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/SettingsButton"}
{"cmd":"tap","node":"Canvas/SettingsPanel/Window/OptionsButton"}
{"cmd":"tap","node":"Canvas/OptionsPanel/Window/TextSizeButton"}
{"cmd":"tap","node":"Canvas/OptionsPanel/Window/TextSizeButton"}
{"cmd":"tap","node":"Canvas/OptionsPanel/Window/ColourBlindButton"}
{"cmd":"tap","node":"Canvas/OptionsPanel/Window/ReducedMotionButton"}
{"cmd":"dump","nodes":"Canvas/OptionsPanel/Window/Title"}
{"cmd":"restart"}
{"cmd":"advance","seconds":3}
{"cmd":"tap","node":"Canvas/SettingsButton"}
{"cmd":"tap","node":"Canvas/SettingsPanel/Window/OptionsButton"}
{"cmd":"dev","action":"options","text_size":100}
{"cmd":"dump","nodes":"Canvas/OptionsPanel/Window/Title"}
)");
    ASSERT_EQ(dumps.size(), 2u);
    // Compares the whole object, so a further key in the options would fail here too.
    EXPECT_EQ(dumps[0]["options"], (nlohmann::json{{"text_size", 150}, {"colour_blind", true}, {"reduced_motion", true}}));
    EXPECT_EQ(dumps[0]["texts"]["Canvas/OptionsPanel/Window/ColourBlindButton/Text"], "Colour-blind palette: On");
    EXPECT_EQ(dumps[1]["options"]["colour_blind"], true);  // stored
    // The same title is measured at text sizes 150 and 100; only the order of the two drawn sizes
    // matters.
    const double large = dumps[0]["nodes"]["Canvas/OptionsPanel/Window/Title"]["text"]["drawn"]["size"];
    const double normal = dumps[1]["nodes"]["Canvas/OptionsPanel/Window/Title"]["text"]["drawn"]["size"];
    EXPECT_GT(large, normal);
}

}  // namespace
