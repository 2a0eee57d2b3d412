/*
 * Checks how the SQLite store behaves when the disk lets it read but not write, and when its file
 * is empty. The permission tests prepare the files in the parent process, take the write
 * permissions away, and open the store in a child without root's rights, since root would ignore
 * the permissions. The child returns its failed checks as text, and the parent then compares the
 * file's bytes with those from before. The order matters: the file must be complete and closed
 * before the permissions change.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.hpp"
#include "Unprivileged.hpp"
#include "engine/Log.hpp"
#include "platform/SqlitePrefs.hpp"

using platform::SqlitePrefs;

namespace {

namespace fs = std::filesystem;

// A store with a saved game, in a folder (and a file) the game may not write afterwards.
struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
};

}  // namespace

TEST(SqlitePrefs, AStoreThatCannotBeWrittenIsReadAndReportsSavingOff) {
    // A writable file is not enough: SQLite also has to create its journal beside the store, which
    // the read-only folder forbids. Both cases must therefore end in the same read-only state.
    for (const ReadOnlyCase& c : {ReadOnlyCase{"read-only file", 0444}, ReadOnlyCase{"writable file", 0666}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "prefs.sqlite";
        {
            engine::Log log;
            SqlitePrefs prefs(path, log);
            prefs.SetString("TotalCoins", "1234");
            prefs.SetInt("PrefsSaveExist", 1);
            ASSERT_TRUE(prefs.Save());
        }
        // Read after the store has closed, when everything is written, as the reference for the
        // comparison at the end.
        const std::string saved = ReadBytes(path);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);

        const std::string failures = RunUnprivileged([&] {
            // An EXPECT failing in the child would be counted only in the child's copy of the test
            // state, so the checks are gathered as text and handed back.
            ChildChecks check;
            engine::Log log;
            SqlitePrefs prefs(path, log);
            check(prefs.GetString("TotalCoins") == "1234", "the saved coins are not loaded");
            check(prefs.GetInt("PrefsSaveExist") == 1, "the saved flag is not loaded");
            check(prefs.IsReadOnly(), "the store is not read-only");
            check(!prefs.IsPersistent(), "the store claims it saves");
            check(log.Contains(engine::LogLevel::Error, "cannot be written"), "nothing says saving is off");
            // The setter itself is allowed and changes the value in memory; the refusal comes from
            // Save(), and the file must still hold 1234 afterwards.
            prefs.SetString("TotalCoins", "99");
            check(!prefs.Save(), "a save reported success");
            check(log.Contains(engine::LogLevel::Error, "preferences are not saved"), "the refused save is not logged");
            return check.failures;
        });
        EXPECT_EQ(failures, "");
        // Deleting a file needs write permission on its folder, so this comes before the temporary
        // folder goes away.
        chmod(folder.Path().c_str(), 0755);
        EXPECT_TRUE(ReadBytes(path) == saved) << "the store was changed";
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
}

TEST(SqlitePrefs, AnEmptyFileIsLoggedAndAFreshStoreOpens) {
    TempFolder folder;
    const std::string path = folder / "prefs.sqlite";
    WriteBytes(path, "");
    engine::Log log;
    SqlitePrefs prefs(path, log);
    // An empty file is only a warning: it holds no saved game that could be lost, so the store
    // starts fresh in place.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, path + " is empty (0 bytes)"));
    EXPECT_TRUE(prefs.IsPersistent());
    prefs.SetInt("PrefsSaveExist", 1);
    EXPECT_TRUE(prefs.Save());
}

// A damaged store in a folder the game may not write cannot be moved aside: it stays untouched,
// the game plays without saving, and the player is told the game was lost.
TEST(SqlitePrefs, ADamagedStoreThatCannotBeMovedAsideIsLeftAsItIsAndThePlayerIsTold) {
    // A valid 16-byte signature followed by 8176 filler bytes, 8192 in all, so it has a plausible
    // size and start but no usable content.
    const std::string junk = std::string("SQLite format 3\0", 16) + std::string(8176, '\x5a');
    for (const std::string& bytes : {std::string("\x01"), junk}) {
        SCOPED_TRACE(bytes.size());
        TempFolder folder;
        const std::string path = folder / "prefs.sqlite";
        WriteBytes(path, bytes);
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
        const std::string failures = RunUnprivileged([&] {
            ChildChecks check;
            engine::Log log;
            SqlitePrefs prefs(path, log);
            check(!prefs.IsPersistent(), "the store claims it saves");
            const std::vector<std::string> notice = prefs.LostSaveNotice();
            // The size is tested first, so a missing notice is reported as a failed check and does
            // not index past the end.
            check(notice.size() == 2 && notice[0] == "Your saved game was damaged and could not be loaded." &&
                      notice[1] == "It could not be put aside, so nothing will be saved.",
                  "the player is not told");
            return check.failures;
        });
        EXPECT_EQ(failures, "");
        chmod(folder.Path().c_str(), 0755);
        EXPECT_TRUE(ReadBytes(path) == bytes) << "the damaged store was changed";
    }
}
