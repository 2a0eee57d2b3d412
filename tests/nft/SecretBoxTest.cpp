/*
 * Tests the sealing of secrets into text and the key file behind it. The first test works in
 * memory; the others use a fixture that gives each of them its own folder and log. They call
 * FromKeyFolder on a folder in a prepared state, then look at the box, the file modes and the log
 * messages. A second call on the same folder plays the part of a later program start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.hpp"
#include "platform/secrets/SodiumSecretBox.hpp"

namespace fs = std::filesystem;
using platform::SodiumSecretBox;

namespace {

struct KeyFolder : ::testing::Test {
    engine::Log log;
    fs::path root;
    std::string folder;

    void SetUp() override {
        // The process id and test name keep parallel runs and other tests out of this folder.
        root = fs::path(::testing::TempDir()) /
               ("mw-key-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The path is only named here, not created, so the first test also covers making both
        // missing levels.
        folder = (root / "config" / "mergeworks").string();
    }
    void TearDown() override { fs::remove_all(root); }

    // Uses lstat, so a symbolic link would show its own mode and not its target's. The mask drops
    // the file type and keeps the nine permission bits.
    static unsigned Mode(const fs::path& p) {
        struct stat info {};
        lstat(p.c_str(), &info);
        return info.st_mode & 0777;
    }
};

}  // namespace

TEST(SecretBox, SealsAndOpens) {
    platform::TestSecretBox box;
    auto sealed = box.Seal("0xprivate");
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(platform::SecretBox::IsSealed(*sealed));
    EXPECT_EQ(sealed->find("0xprivate"), std::string::npos);
    EXPECT_NE(*box.Seal("0xprivate"), *sealed);  // a fresh nonce every time
    EXPECT_EQ(box.Open(*sealed), "0xprivate");
    EXPECT_EQ(box.Open(*box.Seal("")), "");

    // One flipped bit near the end must make opening fail as a whole rather than yield altered
    // text.
    std::string tampered = *sealed;
    tampered[tampered.size() - 3] ^= 1;
    EXPECT_FALSE(box.Open(tampered));
    EXPECT_FALSE(box.Open("mwsb1:short"));
    EXPECT_FALSE(box.Open("not sealed"));
    SodiumSecretBox::Key other{};
    EXPECT_FALSE(SodiumSecretBox(other).Open(*sealed));
    // A box built without a key cannot seal, so Seal returns nothing instead of passing the text
    // through.
    EXPECT_FALSE(SodiumSecretBox().Seal("x"));
}

TEST_F(KeyFolder, AKeyIsCreatedOwnerOnlyAndKept) {
    auto first = SodiumSecretBox::FromKeyFolder(folder, log);
    ASSERT_TRUE(first.Available());
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_EQ(Mode(folder + "/secret.key"), 0600u);
    EXPECT_EQ(fs::file_size(folder + "/secret.key"), 32u);
    auto sealed = first.Seal("token");
    auto again = SodiumSecretBox::FromKeyFolder(folder, log);
    // Opening what the first box sealed proves that the key was read back from disk and not made
    // anew.
    EXPECT_EQ(again.Open(*sealed), "token");
    EXPECT_TRUE(log.Pending().empty());
}

// Readable by others: restricted and kept (a new key would lose the saved wallet).
TEST_F(KeyFolder, AKeyReadableByOthersIsRestrictedAndKept) {
    auto first = SodiumSecretBox::FromKeyFolder(folder, log);
    auto sealed = first.Seal("token");
    // Loosens both modes after the key exists, so the second call meets a good key with wrong
    // permissions.
    chmod((folder + "/secret.key").c_str(), 0644);
    chmod(folder.c_str(), 0755);
    auto again = SodiumSecretBox::FromKeyFolder(folder, log);
    EXPECT_EQ(again.Open(*sealed), "token");
    EXPECT_EQ(Mode(folder + "/secret.key"), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was readable by other users"));
}

TEST_F(KeyFolder, ADamagedKeyIsMovedAsideAndAnotherMade) {
    fs::create_directories(folder);
    std::ofstream(folder + "/secret.key") << "short";
    // With owner-only mode set, the length of 5 bytes instead of 32 is the one thing wrong with
    // this key.
    chmod((folder + "/secret.key").c_str(), 0600);
    auto box = SodiumSecretBox::FromKeyFolder(folder, log);
    EXPECT_TRUE(box.Available());
    EXPECT_EQ(fs::file_size(folder + "/secret.key"), 32u);
    // The damaged file is renamed with a numbered suffix, so its bytes stay available after the
    // new key takes its place.
    EXPECT_TRUE(fs::exists(folder + "/secret.key.corrupt-1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is damaged"));
}

TEST_F(KeyFolder, ALinkedKeyIsRefused) {
    fs::create_directories(folder);
    // The target has the right length of 32 bytes, so the refusal must come from the link and not
    // from the content.
    std::ofstream(root / "elsewhere") << std::string(32, 'k');
    fs::create_symlink(root / "elsewhere", folder + "/secret.key");
    auto box = SodiumSecretBox::FromKeyFolder(folder, log);
    EXPECT_FALSE(box.Available());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "symbolic link"));
}
