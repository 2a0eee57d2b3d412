/*
 * Checks that a script of JSON lines is refused with the right line number when it is malformed,
 * and otherwise runs in step with the time it is given. Parsing rejects bad lines up front;
 * Advance then adds time and calls the handlers for the commands that are due. Errors from either
 * stage arrive as DevScriptError.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DevScript.hpp"

namespace {

using desktop::DevScript;
using desktop::DevScriptError;

// The stream ends with this function, so the script may not read from it later.
DevScript Parse(const std::string& text) {
    std::istringstream in(text);
    return DevScript::Parse(in);
}

TEST(DevScript, RefusesBadLinesNamingThem) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"{\"cmd\":\"dump\"}\nnot json\n", "line 2: not a JSON object"},
                          Case{"{\"cmd\":\"fly\"}\n", "line 1: unknown command \"fly\""},
                          Case{"\n{\"cmd\":\"advance\",\"seconds\":-1}\n", "line 2: advance needs"},
                          Case{"{\"cmd\":\"dev\"}\n", "line 1: dev needs an \"action\""},
                          Case{"[1,2]\n", "line 1: not a JSON object"}}) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DevScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(DevScript, RunsEachCommandWhenItsTimeHasCome) {
    DevScript script = Parse(
        "{\"cmd\":\"dev\",\"action\":\"a\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":1}\n"
        "{\"cmd\":\"dev\",\"action\":\"b\"}\n"
        "{\"cmd\":\"dump\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":0.5}\n"
        "{\"cmd\":\"quit\"}\n"
        "{\"cmd\":\"dev\",\"action\":\"never\"}\n");
    std::vector<std::string> ran;
    DevScript::Handlers h{[&](const nlohmann::json& c) { ran.push_back(c["action"].get<std::string>()); },
                          [&] { ran.push_back("dump"); }, [&] { ran.push_back("quit"); }};
    script.Advance(0.025, h);
    // The first command has no wait before it and runs in the very first step, whose 0.025 s
    // already count towards the following wait.
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    for (int i = 0; i < 38; ++i) script.Advance(0.025, h);  // 0.975 s in all
    EXPECT_EQ(ran.size(), 1u);
    // The fortieth step completes the second; b and dump then run together, as no wait separates
    // them.
    script.Advance(0.025, h);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "dump"}));
    script.Advance(0.5, h);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "dump", "quit"}));
    // Finished although one line is left: quit ends the script, so "never" does not run.
    EXPECT_TRUE(script.Finished());
}

TEST(DevScript, AFailingActionStopsWithItsLine) {
    DevScript script = Parse("{\"cmd\":\"advance\",\"seconds\":0}\n{\"cmd\":\"dev\",\"action\":\"spawn\"}\n");
    // The dump and quit handlers may stay empty because this script calls neither.
    DevScript::Handlers h{[](const nlohmann::json&) { throw std::runtime_error("needs a whole number \"level\""); }, {}, {}};
    try {
        script.Advance(0.025, h);
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const DevScriptError& e) {
        EXPECT_STREQ(e.what(), "dev script line 2: needs a whole number \"level\"");
    }
}

}  // namespace
