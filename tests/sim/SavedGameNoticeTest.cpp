#include <gtest/gtest.h>

#include <filesystem>

#include "../platform/TempFolder.hpp"
#include "HeadlessHost.hpp"
#include "ScriptFixture.hpp"

namespace {

namespace fs = std::filesystem;

sim::HostOptions OptionsFor(const TempFolder& folder) {
    sim::HostOptions options;
    options.dataDir = folder.Path().string();
    options.date = "2026-01-02T03:04:05Z";
    return options;
}

// A store of one byte was taken for a new one and written over: now it is kept aside, and the
// player reads on the main screen (and a script in the dump) that their game was lost.
TEST(SavedGameNotice, ADamagedStoreIsKeptAsideAndTheMainScreenSaysSo) {
    TempFolder folder;
    WriteBytes(folder.Path() / "prefs.sqlite", "\x01");
    sim::HeadlessHost host(OptionsFor(folder));
    auto dumps = PlayScript(host, R"({"cmd":"advance","seconds":2}
{"cmd":"dump"}
{"cmd":"tap","node":"Canvas/LostSaveNotice"}
{"cmd":"dump"})");
    const nlohmann::json& texts = dumps[0]["texts"];
    EXPECT_EQ(texts["Canvas/LostSaveNotice/Line0"], "Your saved game was damaged and could not be loaded.");
    EXPECT_EQ(texts["Canvas/LostSaveNotice/Line1"], "It is kept as prefs.sqlite.corrupt-1; a new game starts.");
    EXPECT_EQ(texts["Canvas/LostSaveNotice/Line2"], "(Tap here to close.)");
    EXPECT_FALSE(dumps[1]["texts"].contains("Canvas/LostSaveNotice/Line0")) << "a tap does not close the notice";
    EXPECT_EQ(ReadBytes(folder.Path() / "prefs.sqlite.corrupt-1"), "\x01");
    EXPECT_NE(dumps[0]["log"].dump().find("is unreadable"), std::string::npos);
}

// The save on pause and on quit is folded into the store file: a copy of that file alone (no
// journal beside it) is the whole game.
TEST(SavedGameNotice, AfterAPauseTheStoreFileAloneHoldsTheGame) {
    for (const char* leave : {R"({"cmd":"pause"})", R"({"cmd":"quit"})"}) {
        SCOPED_TRACE(leave);
        TempFolder folder, backup;
        sim::HeadlessHost host(OptionsFor(folder));
        PlayScript(host, std::string(R"({"cmd":"advance","seconds":5}
{"cmd":"dev","action":"set_coins","amount":4321}
)") + leave);
        fs::copy_file(folder.Path() / "prefs.sqlite", backup.Path() / "prefs.sqlite");
        sim::HeadlessHost restored(OptionsFor(backup));
        auto dumps = PlayScript(restored, R"({"cmd":"advance","seconds":2}
{"cmd":"dump"})");
        EXPECT_GE(dumps[0]["TotalCoins"].get<double>(), 4321);
    }
}

}  // namespace
