// docs/HEADLESS.md is the headless contract QA scripts and bots are written against: its tables of
// script lines and developer actions must name exactly what the host runs, and --help (written
// from the same tables as the runner) must list every one of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessHost.hpp"
#include "ScriptRunner.hpp"
#include "scenes/DevTools.hpp"

namespace {

std::string ReadHeadlessDoc() {
    const char* root = std::getenv("MW_SOURCE_DIR");
    const std::filesystem::path repository =
        root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
    std::ifstream file(repository / "docs" / "HEADLESS.md");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first column of every row of the first table under the heading `heading` (header and
// separator rows left out).
std::vector<std::string> FirstColumnOfTable(const std::string& doc, const std::string& heading) {
    std::istringstream lines(doc);
    std::string line;
    bool inSection = false, inTable = false;
    std::vector<std::string> cells;
    while (std::getline(lines, line)) {
        if (line.rfind("#", 0) == 0) {
            if (inSection) break;
            inSection = line == heading;
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("|", 0) != 0) {
            if (inTable) break;
            continue;
        }
        if (!inTable) {  // the header row, then the separator row
            inTable = true;
            std::getline(lines, line);
            continue;
        }
        // "|" inside a cell is written "\|"; the first unescaped one after the start ends the cell.
        std::size_t end = 1;
        while ((end = line.find('|', end)) != std::string::npos && line[end - 1] == '\\') ++end;
        cells.push_back(line.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    }
    return cells;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
}

TEST(HeadlessDocs, TheScriptLinesTableNamesEveryCommandAndItsArguments) {
    const auto rows = FirstColumnOfTable(ReadHeadlessDoc(), "## Script lines");
    ASSERT_FALSE(rows.empty()) << "no table under \"## Script lines\" in docs/HEADLESS.md";

    // What the doc writes on the lines of each command.
    std::map<std::string, std::string> documented;
    for (const auto& row : rows)
        for (const auto& name : Matches(row, std::regex(R"re("cmd":"(\w+)")re"))) documented[name] += row;

    std::set<std::string> inCode;
    const std::regex argumentKey(R"re("(\w+)":)re");
    for (const auto& command : sim::ScriptCommands()) {
        EXPECT_TRUE(inCode.insert(command.name).second) << "\"" << command.name << "\" is in the table twice";
        auto doc = documented.find(command.name);
        if (doc == documented.end()) {
            ADD_FAILURE() << "the command \"" << command.name << "\" is missing from docs/HEADLESS.md";
            continue;
        }
        for (const auto& key : Matches(command.arguments, argumentKey))
            EXPECT_NE(doc->second.find("\"" + key + "\":"), std::string::npos)
                << "docs/HEADLESS.md writes \"" << command.name << "\" without its argument \"" << key << "\"";
    }
    for (const auto& [name, row] : documented)
        EXPECT_TRUE(inCode.count(name)) << "docs/HEADLESS.md documents a command \"" << name << "\" the host lacks";
}

TEST(HeadlessDocs, TheDeveloperActionsTableNamesEveryActionOfTheHostAndTheGame) {
    const auto rows = FirstColumnOfTable(ReadHeadlessDoc(), "## Developer actions");
    ASSERT_FALSE(rows.empty()) << "no table under \"## Developer actions\" in docs/HEADLESS.md";
    std::set<std::string> documented;
    for (const auto& row : rows)
        for (const auto& name : Matches(row, std::regex("`(\\w+)`"))) documented.insert(name);

    // A host action named as a game action would hide the game's.
    std::set<std::string> inCode;
    for (const auto& action : sim::HeadlessHost::DevActions())
        EXPECT_TRUE(inCode.insert(action.name).second) << action.name << " is a host action twice";
    for (const auto& action : scenes::GameDevActions())
        EXPECT_TRUE(inCode.insert(action.name).second) << action.name << " is a developer action twice";

    for (const auto& name : inCode)
        EXPECT_TRUE(documented.count(name)) << "the developer action \"" << name
                                            << "\" is missing from docs/HEADLESS.md";
    for (const auto& name : documented)
        EXPECT_TRUE(inCode.count(name)) << "docs/HEADLESS.md documents a developer action \"" << name
                                        << "\" no host or game has";
}

TEST(HeadlessDocs, HelpListsEveryDocumentedCommandAndAction) {
    const std::string doc = ReadHeadlessDoc();
    const std::string help = sim::ScriptHelp();
    for (const auto& row : FirstColumnOfTable(doc, "## Script lines"))
        for (const auto& name : Matches(row, std::regex(R"re("cmd":"(\w+)")re")))
            EXPECT_NE(help.find("{\"cmd\":\"" + name + "\""), std::string::npos) << name << " is missing from --help";
    for (const auto& row : FirstColumnOfTable(doc, "## Developer actions"))
        for (const auto& name : Matches(row, std::regex("`(\\w+)`")))
            EXPECT_TRUE(std::regex_search(help, std::regex("\n      " + name + "\\s"))) << name
                                                                                     << " is missing from --help";
}

}  // namespace
