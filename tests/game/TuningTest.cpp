/*
 * Checks how tuning values are read from JSON by dotted key, with a fallback and, for numbers, an
 * allowed range. A bad value never stops the caller: the read returns the fallback and writes an
 * error to the log given at load time, so that log must outlive the Tuning. The last test turns
 * this around and uses the log to judge the shipped file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Log.hpp"
#include "persistence/Tuning.hpp"
#include "scenes/UpgradesPanel.hpp"

namespace {

// Without MW_SOURCE_DIR the assets are looked for under the working directory.
std::string SourceDir() {
    const char* root = std::getenv("MW_SOURCE_DIR");
    return root ? root : ".";
}

TEST(Tuning, AMissingOrOutOfRangeValueIsReportedByItsKeyAndTheSafeValueIsUsed) {
    engine::Log log;
    Tuning t = Tuning::FromText(
        R"({"upgrades": {"FasterBoxes": {"MaxLevel": 120, "BasePrice": "cheap", "Name": 7},
                         "BetterBoxes": {"MaxLevel": 12.5}}})",
        "test.json", log);
    // Loading succeeds as long as the text is a JSON object. Wrong values show up only when their
    // key is read.
    ASSERT_TRUE(t.Loaded());
    // 120 is above 78, and the answer is the fallback 60, not the nearest allowed value.
    EXPECT_EQ(t.Int("upgrades.FasterBoxes.MaxLevel", 60, 1, 78), 60);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "tuning: upgrades.FasterBoxes.MaxLevel is 120, outside 1 to 78 in "
                             "test.json; using 60"));
    EXPECT_DOUBLE_EQ(t.Number("upgrades.FasterBoxes.BasePrice", 100, 1, 1e9), 100);
    EXPECT_TRUE(log.Contains("upgrades.FasterBoxes.BasePrice is not a number"));
    // A number is not converted, so the 7 does not become a name.
    EXPECT_EQ(t.Text("upgrades.FasterBoxes.Name", "FASTER BOXES"), "FASTER BOXES");
    EXPECT_TRUE(log.Contains("upgrades.FasterBoxes.Name is not a text"));
    // 12.5 lies within 1 to 500 but is refused, not cut to 12.
    EXPECT_EQ(t.Int("upgrades.BetterBoxes.MaxLevel", 60, 1, 500), 60);
    EXPECT_TRUE(log.Contains("upgrades.BetterBoxes.MaxLevel is not a whole number"));
    EXPECT_DOUBLE_EQ(t.Number("upgrades.DoubledBoxes.BasePrice", 300, 1, 1e9), 300);
    EXPECT_TRUE(log.Contains("tuning: upgrades.DoubledBoxes.BasePrice is missing in test.json; "
                             "using 300"));
}

TEST(Tuning, AMalformedOrMissingFileFallsBackToBuiltInValuesWithAnError) {
    engine::Log log;
    Tuning broken = Tuning::FromText("{\"upgrades\": [", "broken.json", log);
    EXPECT_FALSE(broken.Loaded());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken.json is not a JSON object"));
    // Reads still work after a failed load and return their fallbacks.
    EXPECT_EQ(broken.Int("upgrades.FasterBoxes.MaxLevel", 60, 1, 78), 60);

    engine::Log missingLog;
    Tuning missing = Tuning::Load("/nonexistent-folder", missingLog);
    EXPECT_FALSE(missing.Loaded());
    EXPECT_TRUE(missingLog.Contains(engine::LogLevel::Error, "cannot read /nonexistent-folder"));
    EXPECT_EQ(missing.Text("upgrades.MoreGold.Name", "MORE GOLD"), "MORE GOLD");
    EXPECT_TRUE(missingLog.Contains("upgrades.MoreGold.Name is missing"));
}

// The shipped file has every value the upgrades read, each within its range.
TEST(Tuning, TheShippedFileHoldsEveryUpgradeValue) {
    engine::Log log;
    Tuning t = Tuning::Load(SourceDir() + "/assets", log);
    ASSERT_TRUE(t.Loaded()) << SourceDir();
    for (bool simple : {false, true})
        for (const std::string& name : scenes::UpgradeTuningNames(simple)) {
            const std::string key = "upgrades." + name + ".";
            // The results are ignored, since only the log entries these reads may cause count. The
            // ranges are wide and the fallbacks arbitrary.
            t.Number(key + "BasePrice", 1, 1e-9, 1e300);
            t.Int(key + "MaxLevel", 1, 1, 1000);
            t.Text(key + "Name", "");
            t.Text(key + "Description", "");
            t.Text(key + "Icon", "");
        }
    // The loop accepts levels up to 1000, but this upgrade has the tighter limit of 78. A missing
    // value would pass here as 0 and be caught by its log entry below.
    EXPECT_LE(t.Int("upgrades.FasterBoxes.MaxLevel", 0, 1, 1000), 78);
    // This comes after the last read, and it fails once per entry so that one run names every bad
    // key.
    for (const auto& entry : log.Pending()) ADD_FAILURE() << entry.text;
}

}  // namespace
