#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "../platform/TempFolder.hpp"
#include "../platform/Unprivileged.hpp"
#include "HeadlessHost.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"

namespace {

namespace fs = std::filesystem;

// A player whose data folder became read-only (a full or remounted disk, a copied profile) keeps
// their game on screen, and is told that nothing they do now is kept.
TEST(ReadOnlyFolder, TheSaveLoadsAndTheMainScreenSaysSavingIsOff) {
    TempFolder folder;
    sim::HostOptions options;
    options.dataDir = folder.Path().string();
    options.date = "2026-01-02T03:04:05Z";
    {
        sim::HeadlessHost host(options);
        host.Advance(5);  // past the first seconds of the game scene, when saves are refused
        host.Dev({{"action", "set_coins"}, {"amount", 4321}});
        EXPECT_EQ(host.Scene().Find("Canvas/SavingOffNotice"), nullptr);  // saving works here
    }  // the quit saves
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        chmod(entry.path().c_str(), 0444);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);

    const std::string failures = RunUnprivileged([&] {
        ChildChecks check;
        sim::HeadlessHost host(options);
        host.Advance(3);
        const nlohmann::json dump = host.Dump();
        check(dump["scene"] == "Main", "the game scene did not start");
        check(dump["TotalCoins"].is_number() && dump["TotalCoins"].get<double>() >= 4321,
              "the saved coins are lost: " + dump["TotalCoins"].dump());
        engine::Node* notice = host.Scene().Find("Canvas/SavingOffNotice");
        check(notice && notice->ActiveInHierarchy() && notice->text &&
                  notice->text->text.find("Saving is off") != std::string::npos,
              "the main screen does not say that saving is off");
        check(dump["log"].dump().find("saving is off") != std::string::npos, "the log does not say it");
        return check.failures;
    });
    EXPECT_EQ(failures, "");
    chmod(folder.Path().c_str(), 0755);
}

}  // namespace
