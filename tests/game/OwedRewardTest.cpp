#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.hpp"
#include "core/FeatureHooks.hpp"
#include "core/OwedReward.hpp"
#include "platform/StoredDouble.hpp"

namespace {

enum class Leave { Pause, Quit, SceneEnd };

// The whole game scene past the start-up's refusal to save, with an owed reward on a node of
// its own.
struct OwedFixture : SaveFixture {
    engine::Component* owner = nullptr;
    OwedReward* slot = nullptr;

    OwedFixture() {
        Boot();
        Seconds(3.5);
        owner = &scene->Add<engine::Component>(&scene->Root().AddChild("Owner"));
    }
    OwedReward& Owed() { return OwedReward::Of(*owner, slot); }
    double StoredCoins() const { return platform::StoredDouble::Parse(prefs.GetString("TotalCoins")).value_or(-1); }
    int StoredGems() const { return prefs.GetInt("TotalGems", -1); }
    void GoAway(Leave how) {
        if (how == Leave::Pause) scene->SendApplicationPause(true);
        if (how == Leave::Quit) scene->SendApplicationQuit();
        if (how == Leave::SceneEnd) scene.reset();
    }
};

}  // namespace

// Whatever is owed when the game goes away is credited once and saved: a second pause or quit,
// and the end of the scene after them, pay nothing more.
TEST(OwedRewardTest, WhatIsOwedIsCreditedAndSavedOnceWhenTheGameGoesAway) {
    for (Leave how : {Leave::Pause, Leave::Quit, Leave::SceneEnd}) {
        SCOPED_TRACE(static_cast<int>(how));
        OwedFixture f;
        const double coins = f.Wallet().TotalCoins;
        const double gems = f.Wallet().TotalGems;
        f.Owed().Owe(100, 2);
        f.Owed().Owe(50);
        EXPECT_DOUBLE_EQ(f.Owed().Total().coins, 150);
        EXPECT_DOUBLE_EQ(f.Owed().Total().gems, 2);
        f.GoAway(how);
        EXPECT_DOUBLE_EQ(f.StoredCoins(), coins + 150);
        EXPECT_EQ(f.StoredGems(), static_cast<int>(gems) + 2);
        if (how == Leave::SceneEnd) continue;
        EXPECT_FALSE(f.Owed().Owing());
        f.GoAway(Leave::Pause);
        f.GoAway(Leave::Quit);
        EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 150);
        EXPECT_DOUBLE_EQ(f.Wallet().TotalGems, gems + 2);
        f.GoAway(Leave::SceneEnd);
        EXPECT_DOUBLE_EQ(f.StoredCoins(), coins + 150);
    }
}

// A reward its feature paid, or took to pay in its own way, is gone from what is owed: the game
// going away afterwards credits only the rest, and a second payment of one reward pays nothing.
TEST(OwedRewardTest, ARewardPaidOrTakenIsNeverPaidAgain) {
    OwedFixture f;
    const double coins = f.Wallet().TotalCoins;
    const OwedReward::Id first = f.Owed().Owe(10);
    const OwedReward::Id second = f.Owed().Owe(20);
    EXPECT_TRUE(f.Owed().Pay(first));
    EXPECT_FALSE(f.Owed().Pay(first));
    EXPECT_FALSE(f.Owed().Owes(first));
    EXPECT_TRUE(f.Owed().Owes(second));
    EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 10);

    EXPECT_DOUBLE_EQ(f.Owed().Take().coins, 20);  // handed to a coin flight, not credited
    EXPECT_FALSE(f.Owed().Pay(second));
    EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 10);

    f.Owed().Owe(5);
    f.GoAway(Leave::Pause);
    EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 15);
    EXPECT_DOUBLE_EQ(f.Owed().Pay().coins, 0);
    EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 15);
}

// The owed reward lives on its owner's node: the node going mid-scene credits and saves what is
// still owed, and a pause after that pays nothing twice.
TEST(OwedRewardTest, ItGoesWithItsOwnersNodeAndSettlesThen) {
    OwedFixture f;
    OwedReward& owed = f.Owed();
    EXPECT_EQ(&f.Owed(), &owed) << "one per owner";
    EXPECT_EQ(owed.GetNode(), f.owner->GetNode());
    const double coins = f.Wallet().TotalCoins;
    owed.Owe(40);
    f.scene->Destroy(*f.owner->GetNode());
    f.Frames(1);
    EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 40);
    EXPECT_DOUBLE_EQ(f.StoredCoins(), coins + 40);
    f.GoAway(Leave::Pause);
    EXPECT_DOUBLE_EQ(f.Wallet().TotalCoins, coins + 40);
}

// A coin still flying to the counter, and one waiting its turn behind it, are the player's when
// the scene ends without a pause or a quit (another scene loads): both are credited and saved.
TEST(OwedRewardTest, CoinsStillFlyingWhenTheSceneEndsAreCreditedAndSaved) {
    OwedFixture f;
    const double coins = f.Wallet().TotalCoins;
    hooks::PlayCoinRewardEffect(*f.scene, 500);
    hooks::PlayCoinRewardEffect(*f.scene, 70);  // within 3 s: it waits its turn
    f.Seconds(0.5);
    ASSERT_DOUBLE_EQ(f.Wallet().TotalCoins, coins);
    f.GoAway(Leave::SceneEnd);
    EXPECT_DOUBLE_EQ(f.StoredCoins(), coins + 570);
}
