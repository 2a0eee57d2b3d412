/*
 * Plays one game in a headless host, exports it through the settings, then feeds the exported text
 * to a second host on a separate data folder. Each run is a script of JSON lines, and only its
 * dump commands give something to check. The first run's single dump supplies both the text to
 * import and the board that the second run must end with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"

namespace {

// Two devices: a game exported through the settings on one is imported on the other.
struct SaveTransferScriptTest : ScriptFixture {
    // Lies inside the fixture's folder, which the base constructor has already set, so the base
    // destructor removes it too.
    std::filesystem::path other = dir / "other-device";

    std::vector<nlohmann::json> RunOn(const std::filesystem::path& folder, const std::string& script) {
        sim::HostOptions options;
        options.dataDir = folder.string();
        options.date = "2026-01-02T03:04:05Z";
        sim::HeadlessHost host(options);
        return PlayScript(host, script);
    }

    // Reduces a dump to index, item and level of the occupied cells, so two boards compare equal
    // whatever else their cells list.
    static nlohmann::json Board(const nlohmann::json& dump) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& cell : dump["cells"])
            if (!cell["item"].is_null()) out.push_back({cell["index"], cell["item"], cell["level"]});
        return out;
    }
};

TEST_F(SaveTransferScriptTest, AGameExportedInTheSettingsPlaysOnFromTheSameCoinsAndBoardOnAnotherDevice) {
    auto home = RunOn(dir, R"({"cmd":"advance","seconds":4}
{"cmd":"dev","action":"set_coins","amount":5e9}
{"cmd":"dev","action":"spawn","level":9,"cell":1}
{"cmd":"dev","action":"spawn","level":4,"cell":6}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/SettingsButton"}
{"cmd":"tap","node":"Canvas/SettingsPanel/Window/ExportButton"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/SaveTransferPanel/Window/CloseButton"}
{"cmd":"quit"}
)");
    ASSERT_EQ(home.size(), 1u);
    const std::string text = home[0]["save_transfer"]["export_text"];
    ASSERT_TRUE(text.starts_with("MERGEWORKS-SAVE:1:"));
    EXPECT_NE(home[0]["texts"]["Canvas/SaveTransferPanel/Window/Message"].get<std::string>().find("clipboard"),
              std::string::npos);

    // Building the command as JSON escapes the text, and dump() without an indent keeps it on the
    // single line a script command needs.
    nlohmann::json import = {{"cmd", "dev"}, {"action", "save_import"}, {"text", text}};
    auto away = RunOn(other, R"({"cmd":"advance","seconds":4}
{"cmd":"dev","action":"spawn","level":0,"cell":0}
{"cmd":"tap","node":"Canvas/SettingsButton"}
{"cmd":"tap","node":"Canvas/SettingsPanel/Window/ImportButton"}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/SaveTransferPanel/Window/CloseButton"}
)" + import.dump() + R"(
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/SaveTransferPanel/Window/ReplaceButton"}
{"cmd":"frames","n":3}
{"cmd":"dump"}
{"cmd":"restart"}
{"cmd":"advance","seconds":2}
{"cmd":"dump"}
)");
    // In order: the refused import, the question, the game after the replacement, the game after
    // the restart.
    ASSERT_EQ(away.size(), 4u);
    // The other device's clipboard is empty: refused, its game untouched.
    EXPECT_EQ(away[0]["save_transfer"]["refused"]["fault"], "not_a_save");
    EXPECT_EQ(away[0]["cells"][0]["level"], 0);
    // The text is shown before it replaces anything.
    const std::string asked = away[1]["texts"]["Canvas/SaveTransferPanel/Window/Message"];
    EXPECT_NE(asked.find("weapon level"), std::string::npos) << asked;
    EXPECT_NE(asked.find("2026-01-02"), std::string::npos) << asked;
    EXPECT_EQ(away[1]["cells"][0]["level"], 0);
    // Replaced: the game starts again on the imported save, and keeps it across a restart.
    for (const auto* dump : {&away[2], &away[3]}) {
        EXPECT_EQ(Board(*dump), Board(home[0]));
        // A lower bound, as production may add coins while the script advances.
        EXPECT_GE((*dump)["TotalCoins"].get<double>(), 5e9);
    }
}

}  // namespace
