// The NFT layer's hooks in the classic game, without a service: when the background set-up
// runs, when the wallet button drops onto its cell, and when the NFT pack offer shows.
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "nft/classic/OpenOrloButton.hpp"
#include "nft/classic/VantorTestManager.hpp"
#include "nft/classic/WatchToGetNFT.hpp"

namespace {

using Vantor::VantorTestManager;

// The game scene on a phone whose store holds `prefs` before it starts.
struct ClassicFixture : GameFixture {
    platform::Display display = platform::Display::Phone();

    // Stored values go in before the scene is built, so components already find them when they
    // start. The level is set after the build but before the first frame; the default of -1 leaves
    // the scene's own value alone.
    explicit ClassicFixture(const std::vector<std::pair<std::string, std::string>>& stored = {}, int lastLevel = -1) {
        for (const auto& [key, value] : stored) prefs.SetString(key, value);
        services.display = &display;
        scenes::BuildGameScene(scene);
        if (lastLevel >= 0) scene.Get<MinionsManager>()->LastUnlockedMinion = lastLevel;
        Frames(1);
    }
    VantorTestManager& manager() { return *scene.Get<VantorTestManager>(); }
    Cell& walletCell() { return *manager().cell; }
    // Places an item straight on the cell, with no drop to wait for. The frame lets the scene take
    // it in before the caller goes on.
    void Spawn(int level, int cell) {
        scene.Get<MinionsManager>()->SpawnMinionExecute(*scene.Get<Map>()->CellAt(cell), level, 0.f);
        Frames(1);
    }
    // Discovers level + 1 the way a player does: two items of the same level on neighbouring
    // cells, the first dragged onto the second through real pointer events. With level 3 the merge
    // yields level 4, which is a discovery only if LastUnlockedMinion was below that.
    void DiscoverNext(int level) {
        Spawn(level, 8);
        Spawn(level, 9);
        Map& map = *scene.Get<Map>();
        engine::Vec2 a = map.CellAt(8)->GetNode()->WorldRect().Center();
        engine::Vec2 b = map.CellAt(9)->GetNode()->WorldRect().Center();
        scene.Events().PointerDown(0, a);
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            // The cast keeps the fraction: the steps land at 0.25, 0.5, 0.75 and 1 of the way.
            // Integer division would give 0 three times and then jump.
            scene.Events().PointerMove(0, a + (b - a) * (static_cast<float>(step) / 4));
            Frames(1);
        }
        scene.Events().PointerUp(0, b);
        Frames(2);
    }
};

TEST(NftClassic, TheSetUpRunsSevenSecondsAfterAFirstStartAndTwoAfterLaterOnes) {
    struct Case {
        bool accountStored;
        double delay;
    };
    for (const Case c : {Case{false, 7}, Case{true, 2}}) {
        // A stored user id is what makes this a later start; without one the manager takes the
        // longer delay.
        ClassicFixture f(c.accountStored ? std::vector<std::pair<std::string, std::string>>{{"VantorUserId", "u-1"}}
                                         : std::vector<std::pair<std::string, std::string>>{});
        EXPECT_DOUBLE_EQ(f.manager().SetUpDelay(), c.delay);
        // Checks just before and just after the deadline: at about 6.9 and 7.1 seconds for a first
        // start, 1.9 and 2.1 for a later one.
        f.Seconds(c.delay - 0.1);
        EXPECT_FALSE(f.manager().SetUpStarted()) << c.delay;
        f.Seconds(0.2);
        EXPECT_TRUE(f.manager().SetUpStarted()) << c.delay;
    }
}

TEST(NftClassic, TheWalletButtonDropsOnlyAboveLevelThree) {
    // The two levels on either side of the threshold: 3 must give no button, 4 must give one.
    for (int level : {3, 4}) {
        ClassicFixture f({}, level);
        // No account is stored, so the set-up runs at 7 seconds; the eighth leaves time for the
        // drop to land.
        f.Seconds(8);
        Vantor::OpenOrloButton* wallet = f.manager().Wallet();
        EXPECT_EQ(wallet != nullptr, level == 4) << level;
        if (!wallet) continue;
        EXPECT_FALSE(f.walletCell().IsEmpty);
        EXPECT_EQ(f.walletCell().Item(), wallet);
        EXPECT_EQ(wallet->GetNode()->anchoredPosition.y, 0);  // it has landed
    }
}

TEST(NftClassic, ATakenWalletCellDropsTheButtonWithinFiveSecondsOfItsFreeingAndOnce) {
    ClassicFixture f({}, 4);
    // The cell must be taken before the set-up runs at 7 seconds, or the button would drop at once
    // and no retry would be needed.
    f.Spawn(0, 3);  // the wallet's cell
    f.Seconds(8);
    EXPECT_EQ(f.manager().Wallet(), nullptr);
    EXPECT_TRUE(f.manager().RetryPending());
    // More tries while one waits do not stack retries.
    f.manager().TryToDropWallet();
    f.manager().TryToDropWallet();
    // Longer than two retry periods of five seconds, so a retry has come due while the cell is
    // still taken and must not place the button.
    f.Seconds(12);
    EXPECT_EQ(f.manager().Wallet(), nullptr);
    engine::Node* minion = f.walletCell().ItemNode();
    ASSERT_NE(minion, nullptr);
    // Frees the cell by hand, both its flag and the item on it, as nothing is merged or moved
    // here.
    f.walletCell().IsEmpty = true;
    f.scene.Destroy(*minion);
    // One full retry period plus a little slack, so it holds wherever in the period the cell was
    // freed.
    f.Seconds(5.05);
    ASSERT_NE(f.manager().Wallet(), nullptr);
    EXPECT_FALSE(f.manager().RetryPending());
    int wallets = 0;
    // Counts the nodes themselves, because Wallet() returns a single pointer and could not reveal
    // a second button.
    for (const auto& child : f.walletCell().GetNode()->Children()) wallets += child->Name() == "Wallet";
    EXPECT_EQ(wallets, 1);
    f.Seconds(20);
    f.manager().TryToDropWallet();
    wallets = 0;
    for (const auto& child : f.walletCell().GetNode()->Children()) wallets += child->Name() == "Wallet";
    EXPECT_EQ(wallets, 1);
}

TEST(NftClassic, DiscoveringLevelFourInPlayDropsTheWalletButtonWithoutWaitingForTheNextStart) {
    ClassicFixture f({}, 2);
    f.Seconds(8);  // the set-up found level 2: no button
    ASSERT_EQ(f.manager().Wallet(), nullptr);
    f.DiscoverNext(3);  // index 4
    f.Seconds(2);
    f.scene.Get<MinionsManager>()->OnClick_NewMinionDiscovered();
    f.Seconds(1);
    EXPECT_EQ(f.scene.Get<MinionsManager>()->LastUnlockedMinion, 4);
    EXPECT_NE(f.manager().Wallet(), nullptr);
}

TEST(NftClassic, TheFirstHintShowsOncePerInstallation) {
    ClassicFixture first({}, 4);
    first.Seconds(8);
    ASSERT_NE(first.manager().Wallet(), nullptr);
    EXPECT_TRUE(first.manager().Wallet()->FingerShown());
    EXPECT_TRUE(first.manager().Wallet()->CardShown());
    EXPECT_EQ(first.prefs.GetInt("FirstWalletDrop"), 1);

    ClassicFixture later({{"VantorUserId", "u-1"}}, 4);
    // This fixture does not see what the first one stored, so the flag is written by hand. It
    // comes after the first frame but before the set-up at 2 seconds, so the manager must not rely
    // on a value read at start.
    later.prefs.SetInt("FirstWalletDrop", 1);
    // Three seconds are enough here: the stored account shortens the delay to 2.
    later.Seconds(3);
    ASSERT_NE(later.manager().Wallet(), nullptr);
    EXPECT_FALSE(later.manager().Wallet()->FingerShown());
    EXPECT_FALSE(later.manager().Wallet()->CardShown());
}

TEST(NftClassic, ThePackOfferFollowsTheDiscoveryScreenAboveLevelThree) {
    struct Case {
        int merged;  // the level merged: the discovery is of the next one
        bool offered;
    };
    // Merging 2 discovers 3, which gets no offer; merging 3 discovers 4, which does.
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        ClassicFixture f({}, c.merged);
        f.DiscoverNext(c.merged);
        auto& offer = *f.scene.Get<Vantor::WatchToGetNFT>();
        // The offer comes about 1.5 seconds after the merge: still hidden at 1.4, decided by 1.6.
        // The case without an offer is checked at both times too.
        f.Seconds(1.4);
        EXPECT_FALSE(offer.OfferShown()) << c.merged;
        f.Seconds(0.2);
        EXPECT_EQ(offer.OfferShown(), c.offered) << c.merged;
        if (c.offered) {
            EXPECT_EQ(f.TextAt("Canvas/NewMinionScreen/NftPackOffer/Description"), Vantor::WatchToGetNFT::kOfferText);
        }
    }
}

TEST(NftClassic, APackWatchedBeforeTheAccountExistsWaitsAndIsKeptAcrossAQuit) {
    ClassicFixture f({}, 4);
    f.DiscoverNext(4);
    f.Seconds(1.6);
    auto& offer = *f.scene.Get<Vantor::WatchToGetNFT>();
    ASSERT_TRUE(offer.OfferShown());
    // Called directly, so the test needs no video to be ready or played.
    offer.VideoWatchedCallback();  // what a watched WatchToGetNFT video pays
    EXPECT_EQ(offer.GetState(), Vantor::WatchToGetNFT::State::Minting);
    EXPECT_EQ(f.manager().PendingMints(), 1);
    EXPECT_EQ(f.prefs.GetInt(VantorTestManager::kPendingMintsKey), 1);  // a quit now keeps it
    // Runs past the set-up at 7 seconds, which must not drop or count down the owed mint.
    f.Seconds(10);
    EXPECT_EQ(f.manager().PendingMints(), 1);  // no account in this scene: still owed
}

}  // namespace
