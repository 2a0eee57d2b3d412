/*
 * Kills a process that is using the store with SIGKILL, which gives it no chance to clean up, and
 * then opens the file from the test process. A child is forked, saves, reports one byte through a
 * pipe and is killed after a delay. One test checks that a reported save is there afterwards, the
 * other that a kill amid rapid saving leaves a single complete generation of values.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "TempFolder.hpp"
#include "engine/Log.hpp"
#include "platform/SqlitePrefs.hpp"

using platform::SqlitePrefs;

namespace {

// A save of many keys makes a partial one visible: some keys would hold the new generation and the
// rest the old one.
constexpr int KeyCount = 50;

// Runs `child` in a forked process that reports on `ready` and is then killed with SIGKILL
// `delay` after its first report. The child never returns into the test runner.
template <typename Child>
void RunAndKill(Child child, std::chrono::milliseconds delay) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(pipeFds[0]);
        child(pipeFds[1]);
        // The child waits here for its kill. Returning would run the remaining tests a second time
        // in the forked copy.
        for (;;) pause();
    }
    // The parent gives up its own write end, so if the child dies without reporting, read returns
    // 0 instead of waiting forever.
    close(pipeFds[1]);
    char report = 0;
    ASSERT_EQ(read(pipeFds[0], &report, 1), 1);
    close(pipeFds[0]);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the process to end also ensures that its file locks are gone before the store is
    // opened again.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Checked last, so that a child whose save failed has already been killed and collected.
    ASSERT_EQ(report, 's') << "the child's save failed";
}

// Writes one number into every key, so that a whole save can be recognised: generation 3 puts 3 in
// all the integer keys and "3E+20" in TotalCoins.
void SaveGeneration(SqlitePrefs& prefs, int generation) {
    for (int i = 0; i < KeyCount; ++i) prefs.SetInt("AllMinionsIndexes" + std::to_string(i), generation);
    prefs.SetString("TotalCoins", std::to_string(generation) + "E+20");
    prefs.Save();
}

}  // namespace

TEST(SqlitePrefsCrash, ASaveSurvivesSigkillRightAfterItReturns) {
    TempFolder folder;
    const std::string path = folder / "prefs.db";
    RunAndKill(
        [&](int ready) {
            engine::Log log;
            SqlitePrefs prefs(path, log);
            prefs.SetString("TotalCoins", "1.23456789012346E+20");
            prefs.SetInt("TotalGems", 12);
            prefs.SetFloat("MusicVolume", 0.75f);
            // Save's own result decides the report, so the test goes on only if the child was told
            // that its data was stored.
            const char report = prefs.Save() ? 's' : 'f';
            (void)!write(ready, &report, 1);
        },
        std::chrono::milliseconds(0));

    engine::Log log;
    SqlitePrefs prefs(path, log);
    EXPECT_EQ(prefs.GetString("TotalCoins"), "1.23456789012346E+20");
    EXPECT_EQ(prefs.GetInt("TotalGems"), 12);
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 0.75f);
    EXPECT_TRUE(log.Pending().empty());
}

// A process saving as fast as it can is killed at some moment: the store always holds one whole
// save, never part of one.
TEST(SqlitePrefsCrash, AKillDuringSavingLeavesOneWholeSave) {
    // The delay runs from the report after generation 1, so the kill falls somewhere in the
    // endless saving that follows. Different delays hit different moments.
    for (int delayMs : {1, 7, 23}) {
        SCOPED_TRACE(delayMs);
        TempFolder folder;
        const std::string path = folder / "prefs.db";
        RunAndKill(
            [&](int ready) {
                engine::Log log;
                SqlitePrefs prefs(path, log);
                SaveGeneration(prefs, 1);
                const char report = 's';
                (void)!write(ready, &report, 1);
                for (int generation = 2;; ++generation) SaveGeneration(prefs, generation);
            },
            std::chrono::milliseconds(delayMs));

        engine::Log log;
        SqlitePrefs prefs(path, log);
        // Which generation survived can't be known, so the first key names it and all the others
        // have to agree. Key 0 at 7 with key 30 at 6 would be a torn save. It is at least 1,
        // because that save was finished before the report.
        const int generation = prefs.GetInt("AllMinionsIndexes0");
        EXPECT_GE(generation, 1);
        for (int i = 0; i < KeyCount; ++i)
            ASSERT_EQ(prefs.GetInt("AllMinionsIndexes" + std::to_string(i)), generation) << i;
        EXPECT_EQ(prefs.GetString("TotalCoins"), std::to_string(generation) + "E+20");
        // Recovering from the interrupted save is normal work for the store and must not be logged
        // as a problem.
        EXPECT_TRUE(log.Pending().empty());
    }
}
