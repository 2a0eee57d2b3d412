/*
 * Runs the complete game scene through saving, leaving and starting again, and compares the stored
 * preferences and the rebuilt board with what was there before. Most tests share one order: fill
 * the preferences or the data folder, boot, tick frames so that loading happens, then look. The
 * preferences, folder and log outlive the scene, so whatever is read after Restart() has passed
 * through them. The board is compared as the strings of Content(), one per cell, and a key that
 * must not exist yet is the usual proof that no save took place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveFixture.hpp"
#include "core/CratesManager.hpp"
#include "core/UIManager.hpp"
#include "engine/Node.hpp"
#include "platform/StoredDouble.hpp"
#include "ui/Utilities.hpp"

namespace {

using engine::LogLevel;

// GoogleTest builds a new fixture object for each test, so no preference, file or log entry
// reaches the next test.
struct SaveTest : SaveFixture, ::testing::Test {
    // Starts the scene and lets it pass the first 3 s, when saving is refused.
    void StartAndSettle() {
        Boot();
        // 3.5 s are 140 frames of 1/40 s, half a second beyond the limit.
        Seconds(3.5);
    }
    // Tests run two frames after their last placement before they count on the board.
    void Place(int cell, int level) {
        Minions().SpawnMinionExecute(CellAt(cell), level, 0.f);
    }
    // Each pair is level first and cell second, the reverse of Place(). {{1, 4}} writes a count of
    // 1, level 1 under AllMinionsIndexes0 and cell 4 under AllMinionsCellsIndexes0. It only fills
    // the preferences, so it has to run before Boot().
    void StoreBoard(const std::vector<std::pair<int, int>>& levelAndCell) {
        prefs.SetInt("AllMinionsCount", static_cast<int>(levelAndCell.size()));
        for (std::size_t i = 0; i < levelAndCell.size(); ++i) {
            prefs.SetInt("AllMinionsIndexes" + std::to_string(i), levelAndCell[i].first);
            prefs.SetInt("AllMinionsCellsIndexes" + std::to_string(i), levelAndCell[i].second);
        }
    }
    // All 16 cells in index order, with "" for an empty one, so comparing two boards also catches
    // a minion that moved or appeared twice.
    std::vector<std::string> Board() const {
        std::vector<std::string> out;
        for (int i = 0; i < 16; ++i) out.push_back(Content(i));
        return out;
    }
};

TEST_F(SaveTest, TheWholeRecordComesBackAfterARestart) {
    StartAndSettle();
    Place(0, 0);
    Place(3, 7);
    Place(13, 42);  // a late cell: placed a second after the start
    Frames(2);
    // The totals are set after the last frame, and Restart() quits without ticking again, so no
    // income is added before they are stored.
    Wallet().TotalCoins = 123456.75;
    Wallet().TotalGems = 321.9;
    Wallet().TotalGold = 12;
    Wallet().TotalStars = 3;
    Minions().LastUnlockedMinion = 42;
    const std::vector<std::string> before = Board();

    Restart();
    // A single frame loads the totals. Minions placed from the next frame on pay at once, and the
    // coins would no longer be exactly 123456.75.
    Frames(1);
    EXPECT_DOUBLE_EQ(Wallet().TotalCoins, 123456.75);
    EXPECT_DOUBLE_EQ(Wallet().TotalGems, 321);  // stored as a whole number
    EXPECT_EQ(Wallet().TotalGold, 12);
    EXPECT_EQ(Wallet().TotalStars, 3);
    EXPECT_EQ(Minions().LastUnlockedMinion, 42);
    // Cell 13 is filled a second after the start; before that the board would still differ from
    // the one remembered.
    Seconds(1.1);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(prefs.GetInt("PrefsSaveExist"), 1);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SaveTest, BoxesAreSavedAfterTheMinionsAndComeBackAsMinions) {
    StartAndSettle();
    // Level is cell plus one, so a stored level swapped with its cell would show up in the checks
    // below.
    for (int cell = 0; cell < 5; ++cell) Place(cell, cell + 1);
    Frames(2);
    auto& crates = *scene->Get<CratesManager>();
    crates.SpawnCrate(9, false);
    crates.SpawnCrate(11, false);
    Seconds(1);
    // The cells the boxes landed in are looked up, not assumed. The scan goes upwards, so boxCells
    // is in ascending order.
    std::vector<int> boxCells;
    for (int i = 0; i < 16; ++i)
        if (Content(i).rfind("box", 0) == 0) boxCells.push_back(i);
    ASSERT_EQ(boxCells.size(), 2u);

    ASSERT_TRUE(Saver().SaveToPreferences());
    // Five minions plus two boxes.
    EXPECT_EQ(prefs.GetInt("AllMinionsCount"), 7);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(prefs.GetInt("AllMinionsIndexes" + std::to_string(i)), i + 1);
        EXPECT_EQ(prefs.GetInt("AllMinionsCellsIndexes" + std::to_string(i)), i);
    }
    // Entries 0 to 4 belong to the minions, so the boxes take 5 and 6, in cell order.
    EXPECT_EQ(prefs.GetInt("AllMinionsCellsIndexes5"), boxCells[0]);
    EXPECT_EQ(prefs.GetInt("AllMinionsCellsIndexes6"), boxCells[1]);
    // The levels are taken from the store as they are; what matters is that the restarted board
    // shows the same ones.
    const int box0Level = prefs.GetInt("AllMinionsIndexes5");
    const int box1Level = prefs.GetInt("AllMinionsIndexes6");

    Restart();
    Seconds(1.5);
    int minions = 0;
    // The comparison gives 0 or 1, so the sum counts the cells whose content begins with "minion".
    for (int i = 0; i < 16; ++i) minions += Content(i).rfind("minion", 0) == 0;
    EXPECT_EQ(minions, 7);
    EXPECT_EQ(Content(boxCells[0]), "minion " + std::to_string(box0Level));
    EXPECT_EQ(Content(boxCells[1]), "minion " + std::to_string(box1Level));
}

// Gold spent down to nothing stays spent: a stored 40 does not come back after a restart.
TEST_F(SaveTest, GoldOfZeroIsWrittenToo) {
    prefs.SetString("TotalCoins", "10");
    prefs.SetInt("TotalGold", 40);
    StartAndSettle();
    // Makes sure the 40 was really loaded; otherwise the zero below would prove nothing.
    ASSERT_EQ(Wallet().TotalGold, 40);
    Wallet().TotalGold = 0;  // every gun part spent
    ASSERT_TRUE(Saver().SaveToPreferences());
    // The default of -1 tells a stored zero from a key that was not written.
    EXPECT_EQ(prefs.GetInt("TotalGold", -1), 0);

    Restart();
    Frames(1);
    EXPECT_EQ(Wallet().TotalGold, 0);
}

// The replacement is made while loading, so one frame shows it and no save is involved.
TEST_F(SaveTest, NegativeStoredGoldBecomes65000) {
    prefs.SetString("TotalCoins", "10");
    prefs.SetInt("TotalGold", -7);
    Boot();
    Frames(1);
    EXPECT_EQ(Wallet().TotalGold, 65000);
}

TEST_F(SaveTest, CoinsKeepFifteenSignificantDigits) {
    StartAndSettle();
    Wallet().TotalCoins = 1.234567890123456789e20;
    ASSERT_TRUE(Saver().SaveToPreferences());
    // The digits after the fifteenth are rounded, not cut: 1.23456789012345|6789 ends in 346.
    EXPECT_EQ(prefs.GetString("TotalCoins"), "1.23456789012346E+20");
    Restart();
    Frames(1);
    // An exact comparison holds here because the stored text and this literal stand for the same
    // double.
    EXPECT_EQ(Wallet().TotalCoins, 1.23456789012346e20);
}

TEST_F(SaveTest, NothingIsSavedInTheFirstThreeSeconds) {
    Boot();
    Seconds(2);
    Wallet().TotalCoins = 50;
    // Going to the background normally saves, but at 2 s even this is refused: no key is written
    // and the store is not flushed.
    scene->SendApplicationPause(true);
    EXPECT_FALSE(prefs.HasKey("PrefsSaveExist"));
    EXPECT_FALSE(prefs.HasKey("TotalCoins"));
    EXPECT_EQ(prefs.SaveCount(), 0);

    scene->SendApplicationPause(false);
    // 2 s and 1.5 s make 3.5 s of ticked time, so the same pause now goes through. With no minions
    // on the board the coins are still 50.
    Seconds(1.5);
    scene->SendApplicationPause(true);
    EXPECT_EQ(prefs.GetString("TotalCoins"), "50");
    EXPECT_EQ(prefs.SaveCount(), 1);  // written through to the store
}

TEST_F(SaveTest, QuitSavesAndResumingDoesNot) {
    StartAndSettle();
    Wallet().TotalCoins = 9;
    // A pause of false is the return to the foreground, which must leave the store as it is.
    scene->SendApplicationPause(false);
    EXPECT_FALSE(prefs.HasKey("TotalCoins"));
    scene->SendApplicationQuit();
    EXPECT_EQ(prefs.GetString("TotalCoins"), "9");
    EXPECT_EQ(prefs.SaveCount(), 1);
}

// The switch covers the direct call as well as the saves on pause and on quit.
TEST_F(SaveTest, CanSaveOffStopsEverySave) {
    StartAndSettle();
    Saver().CanSave = false;
    EXPECT_FALSE(Saver().SaveToPreferences());
    scene->SendApplicationPause(true);
    scene->SendApplicationQuit();
    EXPECT_FALSE(prefs.HasKey("PrefsSaveExist"));
}

TEST_F(SaveTest, TheEndOfADiscoveryPresentationSaves) {
    StartAndSettle();
    Place(2, 1);
    Frames(2);
    Minions().OnMinionsUpgraded(1);  // discovers level 1 and presents it
    // The two steps bracket the save: nothing at 1.4 s after the discovery, everything at 1.6 s.
    Seconds(1.4);
    EXPECT_FALSE(prefs.HasKey("PrefsSaveExist"));
    Seconds(0.2);
    EXPECT_EQ(prefs.GetInt("LastUnlockedMinion"), 1);
    EXPECT_EQ(prefs.GetInt("AllMinionsCount"), 1);
}

TEST_F(SaveTest, AutosaveCountsRealTimeNotGameTime) {
    Boot();
    Frames(1);
    scene->GetTime().timeScale = 0.25f;  // game time crawls; the autosave must not
    // At a quarter of the speed this is under 30 s of game time. A timer on game time would need
    // about 480 real seconds to reach its first save.
    Seconds(119.5);
    EXPECT_FALSE(prefs.HasKey("PrefsSaveExist"));
    // The total goes from 119.525 s to 120.525 s, so the save falls inside this second.
    Seconds(1);
    EXPECT_EQ(prefs.GetInt("PrefsSaveExist"), 1);
    EXPECT_EQ(prefs.SaveCount(), 1);
    // The timer starts over after a save, which is why the next one comes about two minutes later
    // and not on the next frame.
    EXPECT_LT(Saver().AutosaveTimer(), 1.0);
    Seconds(119);
    EXPECT_EQ(prefs.SaveCount(), 1);
    Seconds(1.5);
    EXPECT_EQ(prefs.SaveCount(), 2);
}

TEST_F(SaveTest, TheCoinDisplayIsRefreshedAfterOneAndTwoSeconds) {
    prefs.SetString("TotalCoins", "1234567");
    Boot();
    engine::Node* coins = scene->Get<UIManager>()->totalCoinsText;
    ASSERT_NE(coins, nullptr);
    const std::string shown = Utilities::NiceCurrencyFormat(1234567, 2);
    Frames(1);
    // Overwriting the label makes a refresh visible, since the number itself does not change.
    coins->text->text = "stale";
    // This reaches 0.925 s, just short of the first refresh; the next steps end at 1.125 s and
    // 2.125 s, each just past one.
    Seconds(0.9);
    EXPECT_EQ(coins->text->text, "stale");
    Seconds(0.2);
    EXPECT_EQ(coins->text->text, shown);
    coins->text->text = "stale";
    Seconds(1);
    EXPECT_EQ(coins->text->text, shown);
}

// The older version's file, as a player upgrading from it has it.
platform::nrbf::SaveData LegacyRecord() {
    platform::nrbf::SaveData data;
    data.TotalCoins = 98765.5;
    data.CPS = 1e9;  // not applied: placements rebuild coins per second
    // Two minions, one box, one mystery box (level LastUnlocked - 6), one free-minion box.
    data.AllMinionsIndexes = {4, 6, 2, 3, 5};
    // Entry i of this list is the cell of entry i above: level 4 in cell 0, level 6 in cell 1, and
    // so on to level 5 in cell 14.
    data.AllMinionsCellsIndexes = {0, 1, 5, 9, 14};
    data.CurrentLevel = 2;
    data.CurrentLevelProgress = 17;
    // With 9 here the mystery box in cell 9 has level 9 - 6 = 3.
    data.LastUnlockedMinionIndex = 9;
    data.HowManyWasBoughtLst = {1, 0, 2};
    data.MysteryBoxesCount = 1;
    data.AchievementsCurrLevelLst = {1, 2};
    data.AchievementsCurrPointsLst = {30, 40};
    data.AchievementsRewardAvailableLst = {true, false};
    return data;
}

TEST_F(SaveTest, ALegacyFileLoadsOnceThenThePreferencesTakeOver) {
    WriteLegacyFile(LegacyRecord());
    Boot();
    Frames(1);  // loaded; the minions arrive from the next frame and pay at once
    EXPECT_TRUE(Logged(LogLevel::Info, "user have saves in file, but no have player prefs saves yet"));
    EXPECT_DOUBLE_EQ(Wallet().TotalCoins, 98765.5);
    EXPECT_EQ(Wallet().CoinsSec, 0);
    EXPECT_EQ(Minions().LastUnlockedMinion, 9);
    // Long enough for the late cell 14 and for saving to be allowed.
    Seconds(3.5);
    EXPECT_EQ(Content(0), "minion 4");
    EXPECT_EQ(Content(1), "minion 6");
    EXPECT_EQ(Content(5), "minion 2");
    EXPECT_EQ(Content(9), "minion 3");
    EXPECT_EQ(Content(14), "minion 5");
    // The record stays available after loading, for the lists that neither the wallet nor the
    // board shows.
    ASSERT_TRUE(Saver().LegacyRecord().has_value());
    EXPECT_EQ(Saver().LegacyRecord()->HowManyWasBoughtLst, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Saver().LegacyRecord()->AchievementsRewardAvailableLst, (std::vector<bool>{true, false}));

    // This save sets the mark that makes later starts prefer the preferences.
    ASSERT_TRUE(Saver().SaveToPreferences());
    EXPECT_TRUE(files->Exists("/savedata.dat"));  // never deleted, never written
    Restart();
    Frames(1);
    // The log still holds the first start's lines, but this wording differs from the earlier one,
    // so it comes from the second start.
    EXPECT_TRUE(Logged(LogLevel::Info, "user have saves in file and have player prefs saves"));
    EXPECT_FALSE(Saver().LegacyRecord().has_value());
    Seconds(1.1);
    EXPECT_EQ(Content(14), "minion 5");
}

TEST_F(SaveTest, WithPreferencesSavedTheLegacyFileIsIgnored) {
    WriteLegacyFile(LegacyRecord());
    // No board is stored beside the mark, so a minion on the board could only have come from the
    // file.
    prefs.SetInt("PrefsSaveExist", 1);
    prefs.SetString("TotalCoins", "5");
    prefs.SetInt("LastUnlockedMinion", 2);
    Boot();
    Frames(1);
    EXPECT_TRUE(Logged(LogLevel::Info, "user have saves in file and have player prefs saves"));
    EXPECT_DOUBLE_EQ(Wallet().TotalCoins, 5);
    EXPECT_EQ(Minions().LastUnlockedMinion, 2);
    Seconds(1.5);
    EXPECT_EQ(Board(), std::vector<std::string>(16, ""));
}

TEST_F(SaveTest, ADamagedLegacyFileFallsBackToThePreferences) {
    WriteLegacyFile(LegacyRecord());
    auto bytes = files->Read("/savedata.dat");
    ASSERT_TRUE(bytes);
    const std::string damaged = bytes->substr(0, bytes->size() / 2);
    ASSERT_TRUE(files->WriteAtomic("/savedata.dat", damaged));
    prefs.SetString("TotalCoins", "77");
    Boot();
    Frames(1);
    EXPECT_TRUE(Logged(LogLevel::Error, "/savedata.dat is damaged"));
    EXPECT_DOUBLE_EQ(Wallet().TotalCoins, 77);
    // The file keeps its damaged bytes, neither repaired nor removed.
    EXPECT_EQ(files->Read("/savedata.dat"), damaged);  // kept for another try
}

// One flipped bit in a member's name leaves the record without that member. Loading it anyway
// would start from nothing, and the first save would then mark the move from the file as done:
// the file's game would be lost for good. Such a file is damaged, kept, and tried again.
TEST_F(SaveTest, ALegacyRecordMissingAMemberIsDamagedAndTheMoveIsNotMarkedDone) {
    for (const std::string member : {"TotalCoins", "AllMinionsIndexes", "AllMinionsCellsIndexes"}) {
        SCOPED_TRACE(member);
        // The preferences outlive each pass, so the previous member's save is wiped first.
        prefs.DeleteAll();
        WriteLegacyFile(LegacyRecord());
        auto bytes = files->Read("/savedata.dat");
        ASSERT_TRUE(bytes);
        // Names are written with their length in front of them.
        const std::size_t at = bytes->find(static_cast<char>(member.size()) + member);
        // The match starts at the length byte, 10 for "TotalCoins", so at + 1 is the first letter:
        // 'T' becomes 'U', or 'A' becomes '@'. The length still fits, and only the name is wrong.
        ASSERT_NE(at, std::string::npos);
        (*bytes)[at + 1] ^= 0x01;
        ASSERT_TRUE(files->WriteAtomic("/savedata.dat", *bytes));

        Boot();
        Frames(1);
        EXPECT_TRUE(Logged(LogLevel::Error, "/savedata.dat is damaged: its record has no " + member));
        EXPECT_DOUBLE_EQ(Wallet().TotalCoins, 0);
        EXPECT_FALSE(Saver().LegacyRecord().has_value());
        Seconds(3.5);
        Wallet().TotalCoins = 12;
        ASSERT_TRUE(Saver().SaveToPreferences());
        // The save itself succeeds, but the mark is held back while the file is still waiting to
        // be moved.
        EXPECT_FALSE(prefs.HasKey("PrefsSaveExist"));
        EXPECT_EQ(files->Read("/savedata.dat"), *bytes);

        // The next start tries the file again and, still unable to, goes on from the preferences.
        Restart();
        Frames(1);
        EXPECT_TRUE(Saver().LegacyFilePending());
        EXPECT_DOUBLE_EQ(Wallet().TotalCoins, 12);
        scene->SendApplicationQuit();
        scene.reset();
    }
}

TEST_F(SaveTest, DamagedStoredValuesAreLoggedAndTheRestLoads) {
    prefs.SetString("TotalCoins", "12,5 coins");
    prefs.SetString("TotalGems", "many");
    prefs.SetInt("TotalStars", 4);
    // Only the first entry is usable: 9999 is no level, 77 lies outside the 16 cells, and the
    // fourth loses its cell key below.
    StoreBoard({{3, 0}, {9999, 1}, {2, 77}, {5, 2}});
    prefs.DeleteKey("AllMinionsCellsIndexes3");
    prefs.SetInt("AllMinionsCount", 5);  // entry 4 was never written
    Boot();
    Seconds(0.5);
    EXPECT_TRUE(Logged(LogLevel::Error, "\"TotalCoins\" is not a number"));
    EXPECT_TRUE(Logged(LogLevel::Error, "\"TotalGems\" is not a whole number"));
    EXPECT_TRUE(Logged(LogLevel::Error, "\"AllMinionsIndexes1\" names level 9999"));
    EXPECT_TRUE(Logged(LogLevel::Error, "\"AllMinionsIndexes2\" names level 2 in cell 77"));
    EXPECT_TRUE(Logged(LogLevel::Error, "\"AllMinionsIndexes3\" or its cell is missing"));
    EXPECT_TRUE(Logged(LogLevel::Error, "\"AllMinionsIndexes4\" or its cell is missing"));
    EXPECT_EQ(Wallet().TotalStars, 4);
    EXPECT_EQ(Content(0), "minion 3");
    // A bad entry is skipped, not clamped to the nearest valid level.
    EXPECT_EQ(Content(1), "");
}

TEST_F(SaveTest, AHugeCountIsCappedNotLooped) {
    prefs.SetString("TotalCoins", "1");
    StoreBoard({{1, 4}});
    // Replaces the count of 1 just stored; the single real entry must still load.
    prefs.SetInt("AllMinionsCount", 2'000'000'000);
    Boot();
    Seconds(0.5);
    EXPECT_TRUE(Logged(LogLevel::Error, "\"AllMinionsCount\" is out of range"));
    EXPECT_EQ(Content(4), "minion 1");
}

TEST_F(SaveTest, HugeGemTotalsSaturateInsteadOfWrapping) {
    StartAndSettle();
    Wallet().TotalGems = 1e12;
    ASSERT_TRUE(Saver().SaveToPreferences());
    // 1e12 does not fit 32 bits, so the largest signed value is stored. Below, -3.9 becomes -3:
    // the fraction is dropped towards zero, not rounded down.
    EXPECT_EQ(prefs.GetInt("TotalGems"), 2147483647);
    Wallet().TotalGems = -3.9;
    ASSERT_TRUE(Saver().SaveToPreferences());
    EXPECT_EQ(prefs.GetInt("TotalGems"), -3);
}

TEST_F(SaveTest, RemoveSaveDeletesTheLegacyFile) {
    WriteLegacyFile(LegacyRecord());
    // Called on the class with just the folder and the log, so no scene has to be running.
    Save::RemoveSave(*files, log);
    EXPECT_FALSE(files->Exists("/savedata.dat"));
    EXPECT_TRUE(Logged(LogLevel::Info, "saves removed from file"));
}

}  // namespace
