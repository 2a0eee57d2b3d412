/*
 * Runs accounts, prices, time and pictures through real HTTP against the loopback emulator, on
 * scenes the fixture builds. Two tests go through the save file: one adds an account and pauses,
 * the other writes the file by hand, and NewScene then plays the restart. `users` and `client`
 * point into the current scene, so they are read again after each restart. Network answers are
 * waited for with Await or RunUntil, which poll the HTTP client and tick the scene.
 */
#include <cmath>

#include "LiveFixture.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/ImagesCache.hpp"
#include "nft/NetTime.hpp"
#include "platform/nrbf/UserData.hpp"

using namespace Vantor;

// A new account survives a restart with its secrets sealed in the file, and the token read back
// still works at the service.
TEST_F(LiveTest, TheAccountRoundTripsWithItsSecretsSealed) {
    User me = NewPlayer();
    users->AddUser(me);
    // The file is read straight after this with no frame in between, so the save must be complete
    // when the pause event returns.
    scene->SendApplicationPause(true);

    auto bytes = files->Read("/SaveGame/vantor_data.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find(me.user_token), std::string::npos);
    EXPECT_EQ(bytes->find(me.privatekey), std::string::npos);
    // The address is the control: it shows that a plain byte search does find text in this file,
    // so not finding the token and the key means something.
    EXPECT_NE(bytes->find(me.address), std::string::npos);
    for (const auto& entry : log.Pending()) {
        EXPECT_EQ(entry.text.find(me.user_token), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(me.privatekey), std::string::npos) << entry.text;
    }

    // `me` keeps the expected values, since the old manager goes with its scene. The files and the
    // secret box stay, so the same box opens what it sealed.
    NewScene();
    ASSERT_TRUE(users->IsSaveExists());
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, me.user_token);
    EXPECT_EQ(users->userData->private_key, me.privatekey);
    EXPECT_EQ(users->userData->address, me.address);
    EXPECT_TRUE(users->userData->notification_on);

    // Minting proves more than equal strings: the service accepts the token read from disk and
    // books the asset to the same address.
    auto minted = Await<Asset>(
        [&](auto cb) { client->MintNFT(users->userData->user_token, ProjectId(1), cb); });
    ASSERT_TRUE(minted);
    EXPECT_EQ(minted->user, me.address);
}

// A file of an earlier version, with the secrets in the clear, is read; the next save seals them.
TEST_F(LiveTest, AClearTextFileOfAnEarlierVersionIsRead) {
    User me = NewPlayer();
    platform::nrbf::UserData old;
    old.user_id = me.user_id;
    old.user_token = me.user_token;
    old.address = me.address;
    old.private_key = me.privatekey;
    old.highest_minted_level = 3;
    auto written = old.Write();
    ASSERT_TRUE(written);
    // The explicit length matters: binary data may hold zero bytes, which would cut a C string
    // short.
    ASSERT_TRUE(files->WriteAtomic(
        "/SaveGame/vantor_data.bin",
        std::string_view(reinterpret_cast<const char*>(written->data()), written->size())));

    NewScene();
    ASSERT_TRUE(users->userData);
    EXPECT_EQ(users->userData->user_token, me.user_token);
    EXPECT_EQ(users->userData->highest_minted_level, 3);
    auto listed = Await<std::vector<Asset>>(
        [&](auto cb) { client->GetListOfAssets("0x", users->userData->address, cb); });
    EXPECT_TRUE(listed);

    // The test changed nothing in the account since the load, so the quit alone has to replace the
    // clear text.
    scene->SendApplicationQuit();
    auto bytes = files->Read("/SaveGame/vantor_data.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find(me.user_token), std::string::npos);
    EXPECT_EQ(bytes->find(me.privatekey), std::string::npos);
}

TEST_F(LiveTest, PricesTimeAndPicturesComeFromTheEmulator) {
    auto& prices = scene->Add<ETHtoUSD>(settings.priceUrl);
    auto& net = scene->Add<NetTime>(settings.timeUrl, settings.timeRequestTimeoutSeconds);
    auto& images = scene->Add<ImagesCache>();

    ASSERT_TRUE(RunUntil([&] { return prices.ethCost && prices.usdCost; }));
    EXPECT_GT(prices.ethCost->USD, 0.f);
    // rfind with position 0 is a prefix test: it matches only at the start.
    EXPECT_NE(prices.NiceFormatUSD(1.0).rfind("($", 0), std::string::npos);
    EXPECT_FALSE(prices.NiceShortFormatETH(10).empty());

    std::optional<platform::DateTime> now;
    net.GetNetTime([&](platform::DateTime t) { now = t; });
    ASSERT_TRUE(RunUntil([&] { return now.has_value(); }));
    // Both times are compared in UTC, and the skew may go either way; 5 s leaves room for the
    // request's travel.
    double skew = (clock.ToUniversal(*now) - clock.UtcNow()).TotalSeconds();
    EXPECT_LT(std::abs(skew), 5.0);
    EXPECT_EQ(now->Kind(), platform::DateTimeKind::Local);

    auto project = Await<Project>([&](auto cb) { client->GetProjectDetails(1, cb); });
    ASSERT_TRUE(project);
    ASSERT_FALSE(project->project_icon_url.empty());
    SpritePtr first, second;
    bool got = false;
    images.GetSprite(project->project_icon_url, [&](SpritePtr s) {
        first = s;
        got = true;
    });
    ASSERT_TRUE(RunUntil([&] { return got; }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->format, "png");
    EXPECT_GT(first->width, 0);
    int downloads = static_cast<int>(emulator->Requests().size());
    images.GetSprite(project->project_icon_url, [&](SpritePtr s) { second = s; });
    EXPECT_EQ(second, first);  // answered from the cache, at once
    // Gives a download started in the background time to reach the emulator before the requests
    // are counted again.
    RunFor(0.5);
    EXPECT_EQ(static_cast<int>(emulator->Requests().size()), downloads);
}
