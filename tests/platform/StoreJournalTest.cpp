#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TempFolder.hpp"
#include "Unprivileged.hpp"
#include "engine/Log.hpp"
#include "platform/SqlitePrefs.hpp"

using platform::SqlitePrefs;

namespace {

namespace fs = std::filesystem;

// The files of a store as a crash leaves them: coins "100" folded into the store file, coins
// "200" saved after that and still only in the journal beside it.
void MakeStoreWithAJournal(const TempFolder& from, const std::string& to) {
    const std::string path = from / "prefs.db";
    engine::Log log;
    SqlitePrefs prefs(path, log);
    prefs.SetString("TotalCoins", "100");
    ASSERT_TRUE(prefs.Save());
    prefs.Checkpoint();
    prefs.SetString("TotalCoins", "200");
    prefs.SetInt("PrefsSaveExist", 1);
    ASSERT_TRUE(prefs.Save());
    ASSERT_GT(fs::file_size(path + "-wal"), 32u);
    // Copied while the store is open: what a killed game leaves on disk.
    fs::copy_file(path, to);
    fs::copy_file(path + "-wal", to + "-wal");
}

}  // namespace

TEST(SqlitePrefs, AnIntactJournalIsReadWithTheStore) {
    TempFolder folder, copy;
    const std::string path = copy / "prefs.db";
    MakeStoreWithAJournal(folder, path);
    engine::Log log;
    SqlitePrefs prefs(path, log);
    EXPECT_EQ(prefs.GetString("TotalCoins"), "200");
    EXPECT_TRUE(log.Pending().empty());
    EXPECT_TRUE(prefs.LostSaveNotice().empty());
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// SQLite skips a journal whose header is damaged without a word, and with it the saves in it.
TEST(SqlitePrefs, ADamagedJournalIsKeptAsideAndThePlayerIsToldTheGameGoesOnFromAnEarlierSave) {
    struct Damage {
        const char* name;
        void (*apply)(std::string& journal);
    };
    const Damage damages[] = {
        {"a flipped bit in the header", [](std::string& j) { j[17] ^= 0x04; }},
        {"a header of zeros", [](std::string& j) { std::fill(j.begin(), j.begin() + 32, '\0'); }},
        {"cut inside the header", [](std::string& j) { j.resize(20); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        TempFolder folder, copy;
        const std::string path = copy / "prefs.db";
        MakeStoreWithAJournal(folder, path);
        std::string journal = ReadBytes(path + "-wal");
        d.apply(journal);
        WriteBytes(path + "-wal", journal);
        const std::string store = ReadBytes(path);

        engine::Log log;
        {
            SqlitePrefs prefs(path, log);
            EXPECT_EQ(prefs.GetString("TotalCoins"), "100");  // the last checkpoint
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the journal " + path + "-wal"));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "moved it to " + path + ".corrupt-1-wal"));
            EXPECT_TRUE(ReadBytes(path + ".corrupt-1-wal") == journal) << "the damaged journal was changed";
            EXPECT_TRUE(ReadBytes(path + ".corrupt-1") == store) << "the store's copy differs";
            const std::vector<std::string> notice = prefs.LostSaveNotice();
            ASSERT_EQ(notice.size(), 3u);
            EXPECT_EQ(notice[0], "Your latest progress was damaged and could not be loaded.");
            EXPECT_EQ(notice[2], "The damaged files are kept as prefs.db.corrupt-1.");
            EXPECT_TRUE(prefs.IsPersistent());
            prefs.SetString("TotalCoins", "150");
            EXPECT_TRUE(prefs.Save());
        }
        log.Take();
        SqlitePrefs reopened(path, log);
        EXPECT_EQ(reopened.GetString("TotalCoins"), "150");
        EXPECT_TRUE(log.Pending().empty());
        EXPECT_TRUE(reopened.LostSaveNotice().empty());
    }
}

// After a checkpoint the store file alone is the whole game: a copy of it is a backup.
TEST(SqlitePrefs, ACheckpointLeavesTheWholeGameInTheStoreFile) {
    TempFolder folder, copy;
    const std::string path = folder / "prefs.db";
    engine::Log log;
    SqlitePrefs prefs(path, log);
    prefs.SetString("TotalCoins", "1.5E+20");
    prefs.SetInt("TotalGems", 12);
    ASSERT_TRUE(prefs.Save());
    prefs.Checkpoint();
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    fs::copy_file(path, copy / "prefs.db");
    SqlitePrefs backup(copy / "prefs.db", log);
    EXPECT_EQ(backup.GetString("TotalCoins"), "1.5E+20");
    EXPECT_EQ(backup.GetInt("TotalGems"), 12);
    EXPECT_TRUE(log.Pending().empty());
}

// A disk that fills up in play: the failed save is reported until a save works again. The child
// may write files of at most 256 KiB.
TEST(SqlitePrefs, SavesThatFailOnAFullDiskAreReportedUntilOneWorks) {
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        ChildChecks check;
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        const rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        engine::Log log;
        SqlitePrefs prefs(path, log);
        prefs.SetString("TotalCoins", "5");
        check(prefs.Save() && !prefs.SavingFailed(), "the first save failed");
        prefs.SetString("Filler", std::string(512 * 1024, 'x'));
        check(!prefs.Save(), "a save past the disk's room reported success");
        check(prefs.SavingFailed(), "the failed save is not reported");
        check(log.Contains(engine::LogLevel::Error, "saving to " + path + " failed"), "the failed save is not logged");
        prefs.DeleteKey("Filler");
        prefs.SetString("TotalCoins", "6");
        check(prefs.Save(), "a small save failed once there was room");
        check(!prefs.SavingFailed(), "saving still reported as failed");
        (void)!write(fds[1], check.failures.data(), check.failures.size());
        _exit(0);
    }
    close(fds[1]);
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not finish";
    EXPECT_EQ(failures, "");
    engine::Log log;
    SqlitePrefs prefs(path, log);
    EXPECT_EQ(prefs.GetString("TotalCoins"), "6");
    EXPECT_FALSE(prefs.HasKey("Filler"));
}
