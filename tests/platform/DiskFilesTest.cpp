/*
 * Exercises DiskFiles against real temporary folders: whole-file replacement, failed writes, names
 * that climb out of the data folder, and the choice of the default folder. After a write the tests
 * also list the folder or read the file directly, because leftovers would not show through
 * DiskFiles itself. Failures have to show both in the return value and in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "TempFolder.hpp"
#include "engine/Log.hpp"
#include "platform/DiskFiles.hpp"

using platform::DiskFiles;

TEST(DiskFiles, AtomicWriteReplacesTheWholeFileAndLeavesNothingBehind) {
    TempFolder folder;
    engine::Log log;
    // The trailing slash is there on purpose: DataPath must give the folder without it.
    DiskFiles files(folder.Path().string() + "/", log);
    EXPECT_EQ(files.DataPath(), folder.Path().string());

    // The length is given because the first byte is zero and would end a C string. The \r\n would
    // reveal any text-mode translation.
    const std::string bytes("\x00\x01NRBF\xff\r\n", 9);
    ASSERT_TRUE(files.WriteAtomic("/SaveGame/user.dat", bytes));
    EXPECT_TRUE(files.Exists("/SaveGame/user.dat"));
    EXPECT_EQ(files.Read("/SaveGame/user.dat"), bytes);
    EXPECT_EQ(ReadBytes(folder.Path() / "SaveGame" / "user.dat"), bytes);

    // Shorter content over longer shows that no tail of the old file remains.
    ASSERT_TRUE(files.WriteAtomic("/SaveGame/user.dat", "short"));
    EXPECT_EQ(files.Read("/SaveGame/user.dat"), "short");
    ASSERT_TRUE(files.WriteAtomic("/empty.txt", ""));
    // An empty file reads as an empty string, while a file that doesn't exist reads as nullopt.
    EXPECT_EQ(files.Read("/empty.txt"), "");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order. Sorting by bytes puts the capital S first, and a
    // temporary file left by a write would be an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SaveGame", "empty.txt", "user.dat"}));

    EXPECT_TRUE(files.Delete("/SaveGame/user.dat"));
    EXPECT_FALSE(files.Exists("/SaveGame/user.dat"));
    EXPECT_EQ(files.Read("/SaveGame/user.dat"), std::nullopt);
    // Deleting a file that is already gone counts as success and logs nothing.
    EXPECT_TRUE(files.Delete("/SaveGame/user.dat"));
    EXPECT_TRUE(log.Pending().empty());
}

TEST(DiskFiles, AFailedWriteKeepsWhatWasThereAndSaysSo) {
    TempFolder folder;
    engine::Log log;
    DiskFiles files(folder.Path(), log);
    // A folder with something in it can't be replaced by a file, so the write fails at its target
    // even for root, whom permissions wouldn't stop.
    std::filesystem::create_directories(folder.Path() / "save.txt" / "inside");
    EXPECT_FALSE(files.WriteAtomic("/save.txt", "config"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot write " + (folder / "save.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "save.txt" / "inside"));
    EXPECT_FALSE(files.Exists("/save.txt"));
    // One entry means that the failed write removed its own temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(DiskFiles, NamesThatLeaveTheDataFolderAreRefused) {
    TempFolder folder;
    engine::Log log;
    // The data folder lies one level down, so a name that escaped would still land inside the
    // temporary folder, where the check for escape.txt finds it.
    DiskFiles files(folder.Path() / "data", log);
    for (const char* name : {"/../escape.txt", "/a/../../escape.txt", "..", "/", ""}) {
        // The pending lines are dropped before each name, so one refusal can't stand in for the
        // next.
        log.Take();
        EXPECT_FALSE(files.WriteAtomic(name, "x")) << name;
        EXPECT_FALSE(files.Read(name)) << name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused the file name")) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "escape.txt"));
    // Segments of a single dot are harmless and are resolved. The write also creates the missing
    // folders, including the data folder.
    EXPECT_TRUE(files.WriteAtomic("./inside/./ok.txt", "x"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "inside" / "ok.txt"));
}

TEST(DiskFiles, DefaultFolderFollowsXdg) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv calls below may invalidate the pointer from getenv.
    const std::optional<std::string> xdg = savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(DiskFiles::DefaultFolder(), "/srv/data/mergeworks");
    // A relative XDG_DATA_HOME is ignored, and the folder under HOME is used instead.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DiskFiles::DefaultFolder(), "/home/player/.local/share/mergeworks");

    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was unset is removed again, since an empty value is not the same.
    if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.c_str(), 1);
}
