/*
 * Puts impossible numbers into a save, boots the game scene on it and checks both the values that
 * come out and the errors logged for them. The same table of cases goes through two sources: the
 * older version's file, written as a record, and the current save, written key by key into the
 * prefs. A pass clears the prefs and the log, writes its values, boots, runs one frame, compares,
 * and drops the scene. The last test covers the opposite side, where values inside the bounds must
 * load unchanged and without a complaint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SaveFixture.hpp"
#include "platform/StoredDouble.hpp"

namespace {

using engine::LogLevel;

struct SavedValueBoundsTest : SaveFixture, ::testing::Test {};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// Values no game could have written, as a damaged or doctored save holds them, and what they
// load as: the highest level within the level table, coins finite and not negative.
struct OutOfBounds {
    int lastUnlocked;
    double coins;
    int expectedLevel;
    double expectedCoins;
};
// Both fields of a row must be out of bounds, since the tests expect an error for each of them.
// Infinity is cut to the largest finite double, a huge negative amount to 0, and NaN, which has no
// nearest bound, also to 0.
const OutOfBounds kCases[] = {
    {600, kInfinity, 504, kLargest},
    {std::numeric_limits<int>::max(), -1e308, 504, 0},
    {-5, std::numeric_limits<double>::quiet_NaN(), 0, 0},
};

TEST_F(SavedValueBoundsTest, TheOlderVersionsFileIsCutToTheGamesBoundsAndTheCutsAreLogged) {
    for (const OutOfBounds& c : kCases) {
        SCOPED_TRACE(c.lastUnlocked);
        prefs.DeleteAll();
        // The message about CurrentLevelProgress -3 reads the same for each row, so one left from
        // an earlier pass would satisfy the check below.
        log.Take();
        platform::nrbf::SaveData data;
        data.TotalCoins = c.coins;
        data.LastUnlockedMinionIndex = c.lastUnlocked;
        data.CurrentLevelProgress = -3;
        WriteLegacyFile(data);
        Boot();
        Frames(1);
        EXPECT_EQ(Minions().LastUnlockedMinion, c.expectedLevel);
        EXPECT_EQ(Wallet().TotalCoins, c.expectedCoins);
        EXPECT_TRUE(Logged(LogLevel::Error, "the save file's LastUnlockedMinionIndex " +
                                                std::to_string(c.lastUnlocked) + " is outside the level table (0 to 504)"));
        EXPECT_TRUE(Logged(LogLevel::Error, "the save file's TotalCoins " + platform::StoredDouble::ToText(c.coins) +
                                                " is outside finite amounts of at least 0"));
        EXPECT_TRUE(Logged(LogLevel::Error, "the save file's CurrentLevelProgress -3 is outside"));
        // An ASSERT, because the next line dereferences the optional. The record kept from the
        // file must hold the cut level too, not just the running game.
        ASSERT_TRUE(Saver().LegacyRecord().has_value());
        EXPECT_EQ(Saver().LegacyRecord()->LastUnlockedMinionIndex, c.expectedLevel);
        scene.reset();
    }
}

TEST_F(SavedValueBoundsTest, TheCurrentSaveIsHeldToTheSameBounds) {
    for (const OutOfBounds& c : kCases) {
        SCOPED_TRACE(c.lastUnlocked);
        prefs.DeleteAll();
        log.Take();
        // Coins are stored as text, and the expected log message is built with the same ToText, so
        // infinity and NaN are spelled alike in both.
        prefs.SetString("TotalCoins", platform::StoredDouble::ToText(c.coins));
        prefs.SetInt("LastUnlockedMinion", c.lastUnlocked);
        prefs.SetInt("TotalGems", -3);
        prefs.SetInt("TotalStars", -2);
        Boot();
        Frames(1);
        EXPECT_EQ(Minions().LastUnlockedMinion, c.expectedLevel);
        EXPECT_EQ(Wallet().TotalCoins, c.expectedCoins);
        EXPECT_EQ(Wallet().TotalGems, 0);
        EXPECT_EQ(Wallet().TotalStars, 0);
        EXPECT_TRUE(Logged(LogLevel::Error, "\"LastUnlockedMinion\" " + std::to_string(c.lastUnlocked) +
                                                " is outside the level table"));
        EXPECT_TRUE(Logged(LogLevel::Error, "\"TotalCoins\" " + platform::StoredDouble::ToText(c.coins) + " is outside"));
        EXPECT_TRUE(Logged(LogLevel::Error, "\"TotalGems\" -3 is outside"));
        scene.reset();
    }
}

TEST_F(SavedValueBoundsTest, ValuesWithinTheBoundsLoadAsTheyAreWithNothingLogged) {
    prefs.SetString("TotalCoins", "1.5E+300");
    // 504 is the top of the table and still allowed, so this fails if the upper bound becomes
    // exclusive.
    prefs.SetInt("LastUnlockedMinion", 504);
    Boot();
    Frames(1);
    EXPECT_EQ(Minions().LastUnlockedMinion, 504);
    EXPECT_EQ(Wallet().TotalCoins, 1.5e300);
    // Other messages are allowed; just the "is outside" wording shared by the bounds errors is
    // refused.
    for (const auto& entry : log.Pending()) EXPECT_EQ(entry.text.find("is outside"), std::string::npos) << entry.text;
}

}  // namespace
