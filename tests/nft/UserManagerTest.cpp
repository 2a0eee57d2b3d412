/*
 * Runs the account store in a small scene against real files in a temporary folder and checks what
 * survives a restart. A typical test changes the account, sends a pause or quit so that it is
 * saved, calls Restart, and reads the account from the new UserManager. Files, preferences and the
 * secret box belong to the fixture and live on across restarts, as a device's storage would. Calls
 * to the display hooks are recorded in order, so a test can compare them as one list.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "NftFixture.hpp"
#include "nft/DataSerializer.hpp"
#include "nft/UserManager.hpp"
#include "platform/DiskFiles.hpp"
#include "platform/MemorySecretBox.hpp"
#include "platform/nrbf/UserData.hpp"

using namespace Vantor;

namespace {

// A data folder on disk and a scene with the account store, restartable on the same data.
struct AccountFixture : ::testing::Test {
    engine::Log log;
    std::filesystem::path folder;
    std::unique_ptr<platform::DiskFiles> files;
    platform::MemoryPrefs prefs;
    platform::TestSecretBox secrets;
    platform::Services services;
    // Declared after the log, files, preferences and secrets it works with, so it is destroyed
    // before them.
    std::unique_ptr<engine::Scene> scene;
    // Owned by the scene and replaced by each Restart; a copy of this pointer taken earlier would
    // dangle afterwards.
    UserManager* users = nullptr;
    // One line for each hook call, in the order they came. Tests clear it when only later calls
    // matter.
    std::vector<std::string> boardCalls;

    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("mw-account-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        files = std::make_unique<platform::DiskFiles>(folder, log);
        // Services holds plain pointers to members of this fixture. A test can therefore swap one,
        // as the memory box test does, and have it take effect with the next Restart.
        services.log = &log;
        services.files = files.get();
        services.prefs = &prefs;
        services.secrets = &secrets;
        Restart();
    }
    void TearDown() override {
        // The scene goes first, while the folder it may still use exists.
        scene.reset();
        std::filesystem::remove_all(folder);
    }

    // Stands for closing and opening the game: memory is lost, and the new scene knows only what
    // the files, preferences and secret box still hold.
    void Restart() {
        // The old scene is destroyed before the new one is built, so the two never work on the
        // same files at once.
        scene.reset();
        scene = std::make_unique<engine::Scene>("test", 1, services, 3);
        users = &scene->Add<UserManager>();
        // The hooks have to be set before the first tick, because starting with a saved project
        // already calls one of them.
        auto& hooks = users->Hooks();
        hooks.UpdateTotalSupply = [this](int n) {
            boardCalls.push_back("supply " + std::to_string(n));
        };
        hooks.UpdateMintedCount = [this](int n) {
            boardCalls.push_back("minted " + std::to_string(n));
        };
        hooks.UpdateBurnedCount = [this](int n) {
            boardCalls.push_back("burned " + std::to_string(n));
        };
        hooks.UpdateProjectIcon = [this](const Project& p) {
            boardCalls.push_back("icon " + p.project_id);
        };
        hooks.OpenSignIn = [this] { boardCalls.push_back("sign-in"); };
        hooks.RemoveAllItems = [this] { boardCalls.push_back("remove items"); };
        hooks.ResetAirdropCounter = [this] { boardCalls.push_back("refill"); };
        // Two frames let the added object start and then do the work that waits until every object
        // has started, such as showing the icon.
        scene->Tick(0.1);
        scene->Tick(0.1);
    }

    // An absent file reads as a marker text, so a search in the result needs no check for a
    // missing value.
    std::string File(const char* name) {
        return files->Read(DataSerializer::PathOf(name)).value_or("<missing>");
    }

    // The values fill User in the order token, id, username, address, private key. The username
    // stays empty.
    static User Answer() {
        return {"token-of-the-player", "id-7", "", "0xaddress", "0xprivate-key"};
    }
};

}  // namespace

TEST_F(AccountFixture, AFirstStartHasNoAccountAndPausingWritesNothing) {
    EXPECT_FALSE(users->userData);
    EXPECT_FALSE(users->project);
    EXPECT_FALSE(users->IsSaveExists());
    // A pause normally saves, but with neither an account nor a project in memory there is nothing
    // to write, and no empty files may appear.
    scene->SendApplicationPause(true);
    EXPECT_FALSE(files->Exists("/SaveGame/vantor_data.bin"));
    EXPECT_FALSE(files->Exists("/SaveGame/vantor_project.bin"));
}

TEST_F(AccountFixture, AnAccountAndProjectSurviveARestartWithSealedSecrets) {
    users->AddUser(Answer());
    // This field is not part of the service's answer, so finding 4 after the restart shows that
    // local progress is saved too.
    users->userData->highest_minted_level = 4;
    Project p;
    p.project_id = "p-1..1";
    p.project_no = 1;
    p.total_supply = 100;
    p.minted_count = 9;
    users->UpdateProject(p);
    // UpdateProject passes on the three counts and then the icon. The burned count was never set
    // and goes out as 0. AddUser adds no call of its own.
    EXPECT_EQ(boardCalls,
              (std::vector<std::string>{"supply 100", "minted 9", "burned 0", "icon p-1..1"}));

    scene->SendApplicationPause(false);  // resuming writes nothing
    // AddUser and UpdateProject change memory only. The files appear with the quit below.
    EXPECT_FALSE(users->IsSaveExists());
    scene->SendApplicationQuit();
    std::string stored = File("vantor_data");
    EXPECT_EQ(stored.find("token-of-the-player"), std::string::npos);
    EXPECT_EQ(stored.find("0xprivate-key"), std::string::npos);
    // Finding the prefix also proves that the file was written, since the marker for an absent
    // file would pass the two searches above as well.
    EXPECT_NE(stored.find(std::string(platform::SecretBox::kPrefix)), std::string::npos);

    // Drops the calls from before the restart, so the last check sees only what loading causes.
    boardCalls.clear();
    Restart();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, "token-of-the-player");
    EXPECT_EQ(users->userData->private_key, "0xprivate-key");
    EXPECT_EQ(users->userData->user_id, "id-7");
    EXPECT_EQ(users->userData->highest_minted_level, 4);
    ASSERT_TRUE(users->project);
    EXPECT_EQ(users->project->minted_count, 9);
    EXPECT_TRUE(log.Contains("project_id: p-1..1"));
    // After every object has started, the board shows the project's icon.
    EXPECT_EQ(boardCalls, (std::vector<std::string>{"icon p-1..1"}));
}

TEST_F(AccountFixture, AClearTextFileIsReadAndSealedOnTheNextSave) {
    // Writing the record directly goes round the manager, which would have sealed the token and
    // key.
    platform::nrbf::UserData old;
    old.user_token = "clear-token";
    old.private_key = "clear-key";
    old.address = "0xold";
    auto bytes = old.Write();
    ASSERT_TRUE(bytes);
    files->WriteAtomic("/SaveGame/vantor_data.bin", std::string(bytes->begin(), bytes->end()));
    Restart();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, "clear-token");
    EXPECT_EQ(users->userData->private_key, "clear-key");
    // Pausing saves the account just loaded, and this is where the clear text gets sealed.
    scene->SendApplicationPause(true);
    EXPECT_EQ(File("vantor_data").find("clear-token"), std::string::npos);
    // A further restart shows that the sealed form opens to the same token, not merely that the
    // clear text is gone.
    Restart();
    EXPECT_EQ(users->userData->user_token, "clear-token");
}

// Without the data file the classic game's wallet hook keys make the account.
TEST_F(AccountFixture, TheWalletHookKeysRebuildTheAccount) {
    prefs.SetString("VantorUserId", "hook-id");
    // Of the three keys only the token is stored sealed. The id and address are plain text.
    prefs.SetString("VantorUserToken", *secrets.Seal("hook-token"));
    prefs.SetString("VantorUserAddress", "0xhook");
    Restart();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_id, "hook-id");
    EXPECT_EQ(users->userData->user_token, "hook-token");
    EXPECT_EQ(users->userData->address, "0xhook");
    // Fields without a key of their own fall back to empty text, and notifications to on.
    EXPECT_EQ(users->userData->private_key, "");
    EXPECT_EQ(users->userData->username, "");
    EXPECT_TRUE(users->userData->notification_on);

    // A token without the seal is taken as it stands. Nothing has asked for a save since the last
    // restart, so the keys are still the source.
    prefs.SetString("VantorUserToken", "older-clear-token");
    Restart();
    EXPECT_EQ(users->userData->user_token, "older-clear-token");
}

TEST_F(AccountFixture, ResetDataWipesEverySavedThingAndRestartsTheSignIn) {
    users->AddUser(Answer());
    scene->SendApplicationPause(true);
    // This key, the airdrop counter and other.bin are not account data. They show that the reset
    // clears the whole preference store and save folder, not just the account's own entries.
    prefs.SetInt("TotalGems", 50);  // a classic game key
    prefs.SetInt("AirdropCountLeft", 2);
    files->WriteAtomic("/SaveGame/other.bin", "x");
    // Leaves only the calls made by the reset itself for the comparison below.
    boardCalls.clear();

    users->ResetData();
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_FALSE(files->Exists("/SaveGame/vantor_data.bin"));
    EXPECT_FALSE(files->Exists("/SaveGame/other.bin"));
    EXPECT_EQ(boardCalls, (std::vector<std::string>{"sign-in", "remove items", "refill"}));
    // After a reset there is still a record with empty fields, unlike a first start, where
    // userData is unset.
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, "");

    // The next pause writes the new empty record.
    scene->SendApplicationPause(true);
    Restart();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->address, "");
    EXPECT_TRUE(users->userData->notification_on);
    // The project behaves the same way: it comes back as a record with an empty id, not as absent.
    ASSERT_TRUE(users->project);
    EXPECT_EQ(users->project->project_id, "");
}

TEST_F(AccountFixture, SetupTestUserSavesAtOnce) {
    users->testUserToken = "dev-token";
    users->testUserAddress = "0xdev";
    users->testUserId = "dev";
    users->testPrivateKey = "dev-key";
    users->SetupTestUser();
    // No pause or quit was sent, so SetupTestUser must have written the file itself.
    EXPECT_TRUE(users->IsSaveExists());
    Restart();
    EXPECT_EQ(users->userData->user_token, "dev-token");
    EXPECT_EQ(users->userData->private_key, "dev-key");
}

// A damaged file is kept aside, not overwritten by the next save.
TEST_F(AccountFixture, ADamagedDataFileIsKeptAsideAndCountsAsAbsent) {
    files->WriteAtomic("/SaveGame/vantor_data.bin", "not a binary stream");
    // Loading happens during the restart, so this is when the file is found unreadable and moved.
    Restart();
    EXPECT_FALSE(users->userData);
    EXPECT_FALSE(users->IsSaveExists());
    // The suffix is added to the full file name, and the copy must hold the original bytes
    // unchanged.
    EXPECT_EQ(files->Read("/SaveGame/vantor_data.bin.damaged-1"), "not a binary stream");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/SaveGame/vantor_data.bin cannot be read"));
}

// Secrets sealed by another key cannot be read, but are written back as they were.
TEST_F(AccountFixture, SecretsOfAnotherKeyAreKeptUntouched) {
    platform::SodiumSecretBox::Key otherKey{};
    otherKey.fill(7);
    // A record sealed through this second box is well formed, yet its token cannot be opened with
    // the fixture's own box.
    platform::SodiumSecretBox other(otherKey);
    platform::nrbf::UserData foreign;
    foreign.user_token = *other.Seal("foreign-token");
    foreign.address = "0xforeign";
    auto bytes = foreign.Write();
    files->WriteAtomic("/SaveGame/vantor_data.bin", std::string(bytes->begin(), bytes->end()));
    Restart();
    ASSERT_TRUE(users->userData);
    // The token reads as empty while the record itself still loads, so one unreadable secret does
    // not discard the account.
    EXPECT_EQ(users->userData->user_token, "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be decrypted"));
    scene->SendApplicationPause(true);
    // The save must write the original sealed text, not the empty token in memory. Otherwise the
    // secret would be lost even to a box with the right key.
    EXPECT_NE(File("vantor_data").find(foreign.user_token), std::string::npos);
}

// The browser's box: the stored account holds handles only; they open while the page lives (the
// scene built again) and never after it is loaded again (a new box).
TEST_F(AccountFixture, AMemoryBoxKeepsTheSecretsOutOfTheStoreAndOpensOnlyItsOwnHandles) {
    platform::MemorySecretBox tab;
    // Takes effect with the Restart that follows, when the scene is built again from these
    // services.
    services.secrets = &tab;
    Restart();
    users->AddUser(Answer());
    users->Save();
    users->Save();  // the same secret keeps its handle
    const std::string stored = File("vantor_data");
    EXPECT_EQ(stored.find("token-of-the-player"), std::string::npos);
    EXPECT_EQ(stored.find("0xprivate-key"), std::string::npos);
    // Reads the file as a bare record, without the manager, to see the stored handle itself and
    // not the secret it opens to.
    auto record = platform::nrbf::UserData::Read(
        {reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
    ASSERT_TRUE(record);
    EXPECT_TRUE(platform::MemorySecretBox::IsHandle(record->user_token));
    // A handle and a sealed text must be told apart by their form, since both can stand in the
    // same field.
    EXPECT_FALSE(platform::MemorySecretBox::IsHandle(*secrets.Seal("x")));
    // Sealing the same secret again gives the same handle. The sodium box differs here, as it
    // yields a new text each time.
    EXPECT_EQ(tab.Seal("token-of-the-player"), record->user_token);

    // The box is still the same object, so the stored handles open.
    Restart();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, "token-of-the-player");
    EXPECT_EQ(users->userData->private_key, "0xprivate-key");

    // A new box has not seen these secrets. The handles in the file lead nowhere and the fields
    // come back empty, but the account is still there.
    platform::MemorySecretBox reloaded;
    services.secrets = &reloaded;
    Restart();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, "");
    EXPECT_EQ(users->userData->private_key, "");
}
