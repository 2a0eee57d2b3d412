/*
 * Checks the preference stores: first the typed key and value rules on the in-memory one, then
 * what the SQLite one keeps across closing and reopening its file. The reopening tests write
 * through one store object, let its scope end and read the same path through a second object, so
 * the values must have come from disk. The remaining tests hand the store files it cannot use or a
 * path it cannot open. They check the log, the notice for the player and that the store stays
 * usable.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "TempFolder.hpp"
#include "engine/Log.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/SqlitePrefs.hpp"

using platform::MemoryPrefs;
using platform::PrefType;
using platform::SqlitePrefs;

TEST(Prefs, AKeyHoldsOneTypeAndTheWrongTypeReadsTheDefault) {
    MemoryPrefs prefs;
    prefs.SetInt("TotalGold", 40);
    EXPECT_EQ(prefs.GetInt("TotalGold"), 40);
    // The stored 40 is not converted to 40.0: reading with another type gives the caller's
    // default, just as a missing key does.
    EXPECT_EQ(prefs.GetFloat("TotalGold", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("TotalGold", "none"), "none");

    // Writing another type replaces the old value, so the key never holds an int and a string side
    // by side. That is why two entries are expected below, not three.
    prefs.SetString("TotalGold", "41");
    EXPECT_EQ(prefs.GetInt("TotalGold", -1), -1);
    EXPECT_EQ(prefs.GetString("TotalGold"), "41");
    EXPECT_EQ(prefs.GetInt("Missing", 7), 7);

    prefs.SetFloat("Volume", 0.25f);
    const auto entries = prefs.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "TotalGold");
    EXPECT_EQ(platform::TypeOf(entries[0].value), PrefType::String);
    EXPECT_EQ(entries[1].key, "Volume");
    EXPECT_EQ(std::get<float>(entries[1].value), 0.25f);

    prefs.DeleteKey("TotalGold");
    EXPECT_FALSE(prefs.HasKey("TotalGold"));
    EXPECT_TRUE(prefs.HasKey("Volume"));
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Entries().empty());
}

TEST(SqlitePrefs, SavedValuesComeBackWithTheirTypes) {
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    // The explicit length 4 keeps the zero byte and what follows it; without it the string would
    // end after "a".
    const std::string binary("a\0b\xff", 4);
    {
        // The log is declared before the store and so outlives it, which matters because the store
        // still saves while it is being closed.
        engine::Log log;
        SqlitePrefs prefs(path, log);
        ASSERT_TRUE(prefs.IsPersistent());
        prefs.SetInt("Low", std::numeric_limits<int>::min());
        // SQLite turns a NaN bound as a floating-point value into NULL, so getting it back takes
        // care. It is checked with isnan because NaN never equals itself.
        prefs.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("Third", 1.f / 3.f);
        prefs.SetString("Binary", binary);
        prefs.SetString("Empty", "");
        prefs.SetString("Name", "Cold Cobra \xC3\xA9");
        prefs.SetInt("Replaced", 1);
        prefs.SetInt("Deleted", 1);
        ASSERT_TRUE(prefs.Save());
        // From here on nothing calls Save(), so these changes reach the file only through closing.
        // "Replaced" also changes its type from the one already saved.
        prefs.SetString("Replaced", "now text");
        prefs.DeleteKey("Deleted");
        prefs.SetInt("Unsaved", 5);  // saved when the store closes, as on quit
        EXPECT_TRUE(log.Pending().empty());
    }
    engine::Log log;
    SqlitePrefs prefs(path, log);
    EXPECT_EQ(prefs.GetInt("Low"), std::numeric_limits<int>::min());
    EXPECT_TRUE(std::isnan(prefs.GetFloat("Nan")));
    EXPECT_EQ(prefs.GetFloat("Third"), 1.f / 3.f);
    EXPECT_EQ(prefs.GetString("Binary"), binary);
    EXPECT_TRUE(prefs.HasKey("Empty"));
    EXPECT_EQ(prefs.GetString("Name"), "Cold Cobra \xC3\xA9");
    EXPECT_EQ(prefs.GetString("Replaced"), "now text");
    EXPECT_EQ(prefs.GetInt("Replaced", -1), -1);
    EXPECT_FALSE(prefs.HasKey("Deleted"));
    EXPECT_EQ(prefs.GetInt("Unsaved"), 5);
    EXPECT_TRUE(log.Pending().empty());

    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    SqlitePrefs reopened(path, log);
    EXPECT_TRUE(reopened.Entries().empty());
}

namespace {

// Returns void because the fatal ASSERT macros need it. A failure leaves only this helper; the
// calling test runs on.
void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store of ours with a few pages of values, then one of its table pages overwritten.
void MakeDamagedStore(const std::string& path) {
    {
        engine::Log log;
        SqlitePrefs prefs(path, log);
        for (int i = 0; i < 400; ++i)
            prefs.SetString("AllMinionsIndexes" + std::to_string(i), std::string(40, 'x'));
        ASSERT_TRUE(prefs.Save());
    }
    std::string bytes = ReadBytes(path);
    // The bytes overwritten next end at offset 8256, so the file must be longer than that.
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Overwrites the first 64 bytes of the third 4096-byte page, offsets 8192 to 8255. The file
    // header in the first page stays intact, so the header alone does not give the damage away.
    for (std::size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = '\x5a';
    WriteBytes(path, bytes);
}

struct CorruptCase {
    const char* name;
    void (*make)(const std::string& path);
};

// The torn header is 17 bytes: the 16-byte signature, whose closing zero needs the explicit
// length, and one byte more, where a full SQLite header takes 100.
const CorruptCase corruptCases[] = {
    {"not a database", [](const std::string& p) { WriteBytes(p, "TotalCoins=1e9\n"); }},
    {"foreign tables", [](const std::string& p) { MakeDatabase(p, "CREATE TABLE other(x);"); }},
    {"our version, wrong columns",
     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(k, v); PRAGMA user_version=1;"); }},
    {"damaged pages", MakeDamagedStore},
    // SQLite takes a file shorter than its header for a new database and writes over it.
    {"one byte", [](const std::string& p) { WriteBytes(p, "\x01"); }},
    {"a torn header", [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + "\x10"); }},
};

}  // namespace

TEST(SqlitePrefs, ACorruptFileIsMovedAsideAndAFreshStoreOpens) {
    for (const CorruptCase& c : corruptCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "prefs.db";
        c.make(path);
        const std::string original = ReadBytes(path);
        // The first name is already taken, so the store has to move on to "corrupt-2" and must not
        // overwrite the older file.
        WriteBytes(path + ".corrupt-1", "an earlier casualty");

        engine::Log log;
        {
            SqlitePrefs prefs(path, log);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path + " is unreadable"));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "moved it to " + path + ".corrupt-2"));
            EXPECT_TRUE(ReadBytes(path + ".corrupt-2") == original) << "the file moved aside was changed";
            EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "an earlier casualty");
            // The player is told, in lines short enough to read on screen.
            const std::vector<std::string> notice = prefs.LostSaveNotice();
            ASSERT_EQ(notice.size(), 2u);
            EXPECT_EQ(notice[0], "Your saved game was damaged and could not be loaded.");
            EXPECT_EQ(notice[1], "It is kept as prefs.db.corrupt-2; a new game starts.");
            EXPECT_TRUE(prefs.IsPersistent());
            EXPECT_TRUE(prefs.Entries().empty());
            prefs.SetInt("PrefsSaveExist", 1);
            EXPECT_TRUE(prefs.Save());
        }
        // Empties the log, so that the check below sees only what the second opening writes.
        log.Take();
        SqlitePrefs reopened(path, log);
        EXPECT_EQ(reopened.GetInt("PrefsSaveExist"), 1);
        EXPECT_TRUE(log.Pending().empty());
        // The notice belongs to the opening that lost the save; the next start finds a good store
        // and has nothing to tell.
        EXPECT_TRUE(reopened.LostSaveNotice().empty());
    }
}

TEST(SqlitePrefs, AFolderThatCannotBeCreatedLeavesAWorkingMemoryStore) {
    TempFolder folder;
    // A plain file stands where the path needs a folder, which fails for every user, root
    // included, unlike a folder with its permissions removed.
    WriteBytes(folder.Path() / "file", "");
    const std::string path = folder / "file/prefs.db";
    engine::Log log;
    SqlitePrefs prefs(path, log);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open the preference file " + path));
    prefs.SetInt("TotalStars", 3);
    EXPECT_EQ(prefs.GetInt("TotalStars"), 3);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "preferences are not saved"));
}
