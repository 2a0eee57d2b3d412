/*
 * Checks the headless host through scripts: how its clocks and frames advance, what a pause or
 * restart keeps, how dumps print stored text, and how bad lines are refused. Tests build a host
 * from Options(), with a fixed date and a directory of their own, and drive it through Run, which
 * returns the dumps as JSON. A refused line comes out of Run as a sim::ScriptError, and the host
 * stays usable afterwards. The refusal tests rely on this: they send many bad lines to one host,
 * and one of them then dumps it to show that nothing changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"
#include "ScriptRunner.hpp"
#include "engine/Log.hpp"
#include "platform/SqlitePrefs.hpp"
#include "scenes/DevTools.hpp"

namespace {

// Owns the data directory of one test. The hosts are locals of the test bodies, so they are
// destroyed before the fixture's destructor removes the files under them.
struct HeadlessHostTest : ::testing::Test {
    std::filesystem::path dir;
    HeadlessHostTest() {
        // The test's name keeps tests apart when they run at the same time in separate processes
        // with the same seed.
        dir = std::filesystem::temp_directory_path() /
              ("mw-sim-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same seed and name give the same path in a later run, so files left by a run that
        // was cut short would otherwise be loaded as a saved game.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~HeadlessHostTest() override { std::filesystem::remove_all(dir); }

    // The fixed start date lets tests compare exact dates: two seconds of frames from 03:04:05
    // must give 03:04:07.
    sim::HostOptions Options() {
        sim::HostOptions o;
        o.dataDir = dir.string();
        o.date = "2026-01-02T03:04:05Z";
        return o;
    }

    // Runs a script and answers every dump it printed.
    std::vector<nlohmann::json> Run(sim::HeadlessHost& host, const std::string& script) {
        // Returns only if the whole script was accepted; the first refused line throws, and the
        // dumps printed before it are lost to the caller.
        return PlayScript(host, script);
    }
};

TEST_F(HeadlessHostTest, FramesMoveBothClocksAndTheGameSceneLoadsAfterASecond) {
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dump"})");
    // A fatal check, because indexing a missing dump below would read past the end of the vector.
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"], "Main");
    EXPECT_DOUBLE_EQ(dumps[0]["realtime"].get<double>(), 2.0);
    EXPECT_EQ(dumps[0]["date"], "2026-01-02T03:04:07Z");
}

TEST_F(HeadlessHostTest, APausedGameGetsNoFramesWhileItsClockGoesOn) {
    sim::HeadlessHost host(Options());
    // The date runs through the pause: 2 s of play, 10 s advanced while paused and 3600 s of clock
    // make 3612 s, which takes 03:04:05 to 04:04:17.
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"pause"}
{"cmd":"advance","seconds":10}
{"cmd":"clock","advance_seconds":3600}
{"cmd":"dump"}
{"cmd":"resume"}
{"cmd":"frames","n":4}
{"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 2u);
    // The second dump is just the four requested frames ahead, so resuming runs no extra frames to
    // catch up on the time spent paused.
    EXPECT_EQ(dumps[0]["frame"], dumps[1]["frame"].get<int>() - 4);
    EXPECT_EQ(dumps[0]["date"], "2026-01-02T04:04:17Z");
    EXPECT_TRUE(dumps[0]["paused"].get<bool>());
}

TEST_F(HeadlessHostTest, RestartKeepsTheSavedPreferencesAndStartsAfresh) {
    sim::HeadlessHost host(Options());
    // The two seconds before the restart take the game out of its first scene, so finding "First"
    // afterwards proves a fresh start. No frame is run between the restart and the dump, which
    // would let the scene move on. The name holds a non-ASCII letter to check that it survives
    // being stored and read back.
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
            // Reached only if Run did not throw. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const sim::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Every argument is checked before use: overflowing numbers, wrong types and whole numbers that
// would wrap when narrowed stop the run on their line instead of acting on something else.
TEST_F(HeadlessHostTest, BadArgumentsInTheGameSceneAreRefusedOnTheirLine) {
    sim::HeadlessHost host(Options());
    // Two seconds bring the game scene up, so the lines below fail on their arguments and not for
    // being sent too early. The frame number is kept to show at the end that no refused line ran a
    // frame.
    const int frame = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dump"})")[0]["frame"];
    struct Case {
        const char* line;
        const char* message;
    };
    // Many values sit just past a limit. 4294967296 is 2^32 and would become cell 0 if cut to 32
    // bits, 4294967298 would become 2 tickets, and 4294967295 would become -1.
    // 18446744073709551615 still fits an unsigned 64-bit integer and fails the range check, while
    // one more is read as a floating-point number and fails as not whole. 1e400 overflows even a
    // double, so the JSON reader itself rejects it, whereas 1e39 fits a double but not a float.
    const Case cases[] = {
        {R"({"cmd":"advance","seconds":1e400})", "malformed JSON"},
        {R"({"cmd":"advance","seconds":-1e400})", "malformed JSON"},
        {R"({"cmd":"advance","seconds":86401})", "at most 86400 seconds"},
        {R"({"cmd":"frames","n":3456001})", "\"n\" must be from 0 to 3456000"},
        {R"({"cmd":"frames","n":18446744073709551615})", "\"n\" must be from 0"},
        {R"({"cmd":"frames","n":18446744073709551616})", "\"n\" must be a whole number"},
        {R"({"cmd":"drag_cell","from":4294967296,"to":1})", "\"from\" must be from"},
        {R"({"cmd":"dev","action":"spawn","level":0,"cell":4294967296})", "\"cell\""},
        {R"({"cmd":"dev","action":"spawn","level":-1,"cell":2})", "\"level\" as a whole number from 0 to 504"},
        {R"({"cmd":"dev","action":"set_gold","value":4294967295})", "\"value\""},
        {R"({"cmd":"dev","action":"set_stars","value":1.5})", "\"value\""},
        {R"({"cmd":"dev","action":"set_coins","amount":"lots"})", "\"amount\""},
        {R"({"cmd":"dev","action":"buy_upgrade","index":0,"max":1})", "\"max\" as true or false"},
        {R"({"cmd":"dev","action":"buy_upgrade","index":4294967296})", "\"index\""},
        {R"({"cmd":"dev","action":"spawn_crate","level":3,"shop":"yes"})", "\"shop\" as true or false"},
        {R"({"cmd":"dev","action":"spawn_crate","level":505,"shop":false})", "\"level\""},
        {R"({"cmd":"dev","action":"spawn_crate","level":1,"shop":false,"cell":16})", "there is no cell 16"},
        {R"({"cmd":"dev","action":"set_pref","key":"K","int":2147483648})", "\"int\""},
        {R"({"cmd":"dev","action":"set_pref","key":"K","float":1e39})", "does not fit a float"},
        {R"({"cmd":"dev","action":"set_pref","key":"K","string":7})", "\"string\" must be a text"},
        {R"({"cmd":"dev","action":"timescale","value":1e39})", "does not fit a float"},
        {R"({"cmd":"down","finger":10,"at":[10,10]})", "\"finger\" must be from 0 to 9"},
        {R"({"cmd":"down","finger":0,"at":[-1,10]})", "off the 720 x 1280 canvas"},
        {R"({"cmd":"down","finger":0,"at":[10]})", "node path or [x, y]"},
        {R"({"cmd":"down","finger":0})", "node path or [x, y]"},
        {R"({"cmd":"down","finger":0,"at":"Canvas/None"})", "unknown node \"Canvas/None\""},
        {R"({"cmd":"move","finger":2,"at":[10,10]})", "finger 2 is not down"},
        {R"({"cmd":"up","finger":3})", "finger 3 is not down"},
        {R"({"cmd":"dump","nodes":5})", "\"nodes\" must be a node path"},
        {R"({"cmd":"dump","nodes":["Canvas/TopBar",1]})", "\"nodes\" must be a node path"},
        {R"({"cmd":"dump","nodes":"Canvas/None"})", "unknown node \"Canvas/None\""},
        {R"({"cmd":"dev","action":"pinata_tap","taps":2.5})", "\"taps\" as a whole number from 0 to 1000"},
        {R"({"cmd":"dev","action":"pinata_tap","taps":1e300})", "\"taps\""},
        {R"({"cmd":"dev","action":"pinata_tap","taps":"7"})", "\"taps\""},
        {R"({"cmd":"dev","action":"add_tickets","amount":4294967298})", "\"amount\""},
        {R"({"cmd":"dev","action":"add_tickets","amount":-2147483649})", "\"amount\""},
        {R"({"cmd":"dev","action":"add_tickets","amount":1.5})", "\"amount\""},
        // A new player's gold prestige pays nothing, and no gun parts pay for a tank.
        {R"({"cmd":"dev","action":"premium_prestige"})", "pays no gun parts"},
        {R"({"cmd":"dev","action":"build_tank"})", "gun parts, the player has 0"},
    };
    for (const Case& c : cases) {
        try {
            Run(host, c.line);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const sim::ScriptError& e) {
            EXPECT_EQ(e.Line(), 1) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.line << " -> " << e.what();
        }
    }
    // None of them reached the game, nor ran a frame.
    auto dumps = Run(host, R"({"cmd":"dump"})");
    // Equal to the number taken before the loop, so even the refused advance and frames lines ran
    // nothing, not a part of what they asked for.
    EXPECT_EQ(dumps[0]["frame"], frame);
    EXPECT_EQ(dumps[0]["TotalGold"], 0);
    EXPECT_EQ(dumps[0]["tickets"]["balance"], 0);
    EXPECT_EQ(dumps[0]["TotalStars"], 0);
    // A null item is an empty cell. Had the spawn row's cell 4294967296 been narrowed, a weapon
    // would be standing in cell 0.
    for (const auto& cell : dumps[0]["cells"]) EXPECT_TRUE(cell["item"].is_null()) << cell;
}

// The tanks tab's build button through the developer action: a refusal names its reason and
// stops the run, a build that may go ahead goes ahead.
TEST_F(HeadlessHostTest, BuildTankBuildsWhenItMayAndSaysWhyWhenItMayNot) {
    // The gold is set once, to an amount that still fits a 32-bit int and has to pay for both
    // builds of this test.
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dev","action":"set_gold","value":2000000000}
{"cmd":"dev","action":"build_tank"}
{"cmd":"dump"})");
    EXPECT_EQ(dumps[0]["TotalStars"], 1);
    try {
        // No time is advanced after the first build, so the button is still locked when this one
        // arrives.
        Run(host, R"({"cmd":"dev","action":"build_tank"})");
        ADD_FAILURE() << "a second build within 2 s was accepted";
    } catch (const sim::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("the build button is locked"), std::string::npos) << e.what();
    }
    // Three seconds outlast the 2 s lock. The host carries on after the refusal, and the star
    // count of 2 shows that the refused build added nothing.
    dumps = Run(host, R"({"cmd":"advance","seconds":3}
{"cmd":"dev","action":"build_tank"}
{"cmd":"dump"})");
    EXPECT_EQ(dumps[0]["TotalStars"], 2);
}

// A stored text may hold any bytes (a damaged save, another program's key): the dump still
// prints one line of valid JSON, each byte that is not UTF-8 written as U+FFFD.
TEST_F(HeadlessHostTest, AStoredTextThatIsNotUtf8IsDumpedWithReplacementCharacters) {
    {
        // The inner scope closes this store before the host opens the same file, and Save must
        // succeed for the host to find the text.
        engine::Log log;
        platform::SqlitePrefs prefs((dir / "prefs.sqlite").string(), log);
        // Mixes valid and broken bytes: C3 A9 is a proper two-byte letter, C3 28 starts a two-byte
        // sequence that the plain "(" does not continue, and FF and FE never occur in UTF-8.
        prefs.SetString("Nick\xff", "Cold \xC3\xA9 Cobra \xC3\x28\xfe");
        ASSERT_TRUE(prefs.Save());
    }
    sim::HeadlessHost host(Options());
    auto dumps = Run(host, R"({"cmd":"dump"})");
    ASSERT_EQ(dumps.size(), 1u);
    // EF BF BD is U+FFFD in UTF-8. The valid letter stays as it was, the lone C3 and the FE are
    // each replaced, and the "(" between them is kept. The key is repaired in the same way, so it
    // has to be looked up by its repaired name.
    EXPECT_EQ(dumps[0]["prefs"]["Nick\xEF\xBF\xBD"], "Cold \xC3\xA9 Cobra \xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST_F(HeadlessHostTest, ABoardCommandBeforeTheGameSceneSaysToAdvanceFirst) {
    // No line in this test advances the host, so it stays in the splash scene throughout.
    sim::HeadlessHost host(Options());
    for (const char* line : {R"({"cmd":"drag_cell","from":0,"to":1})",
                             R"({"cmd":"dev","action":"spawn","level":0,"cell":0})",
                             R"({"cmd":"dev","action":"set_coins","amount":5})",
                             R"({"cmd":"dev","action":"open_upgrades"})",
                             R"({"cmd":"tap","node":"Canvas/TopBar"})"}) {
        try {
            Run(host, line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const sim::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("advance 2 s first"), std::string::npos) << e.what();
        }
    }
    // Every feature's action says what to do first (advance, or enter the NFT layer), unless it
    // misses an argument it needs; only the actions that leave for the NFT layer or set the device
    // work from the splash.
    for (const auto& action : scenes::GameDevActions()) {
        // These three are accepted without the game scene, so expecting a refusal from them would
        // fail.
        if (action.name == "nft_enter" || action.name == "reachability" || action.name == "ad") continue;
        // The action is sent without arguments. As the list comes from the game itself, a newly
        // added action is tested here too and has to refuse unless it joins the exceptions above.
        const std::string line = R"({"cmd":"dev","action":")" + action.name + "\"}";
        try {
            Run(host, line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const sim::ScriptError& e) {
            const std::string message = e.what();
            // Either wording passes, because an action may check its arguments before the scene or
            // the scene before its arguments.
            EXPECT_TRUE(message.find(" first") != std::string::npos || message.find("needs") != std::string::npos)
                << message;
        }
    }
}

TEST_F(HeadlessHostTest, TimescaleSpeedsTheGameClockOnly) {
    // The clocks are compared as differences between the two dumps, which leaves out the two
    // seconds run at normal speed. One advanced second at scale 2 adds 2.0 to the game time and
    // 1.0 to the real time, so "advance" counts in real seconds.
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
