/*
 * Checks the rules of a single upgrade: its price per level, buying one level or as many as the
 * wallet allows, the look of the row, free levels for a video, and the reset. A test sets the
 * level or the balance directly, acts through the row, the factor or the manager, then compares
 * level, wallet, stored value and row. Levels count from 0 and buying ends at MaxLevel - 1, which
 * is the row's top level. Since a level set directly skips the purchase, tests that look at the
 * row then call UpdateUI themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UpgradesFixture.hpp"
#include "progression/SuperUpgrade.hpp"

namespace {

using Upgrades::BuyFactor;
using Upgrades::Currency;

// The price is base * multiplier^level: 10 * 3.6 * 3.6 = 129.6 at level 2. The next purchase is
// priced at the level held now, not at the one it leads to.
TEST(UpgradePrice, GrowsByTheMultiplierPerLevelFromTheBasePrice) {
    UpgradesFixture f(10, 3.6);
    EXPECT_DOUBLE_EQ(f.row.GetUpgradeCostAtLevel(0), 10);
    EXPECT_DOUBLE_EQ(f.row.GetUpgradeCostAtLevel(1), 36);
    EXPECT_DOUBLE_EQ(f.row.GetUpgradeCostAtLevel(2), 129.6);
    EXPECT_DOUBLE_EQ(f.row.GetUpgradeCostAtLevel(3), 466.56);
    EXPECT_DOUBLE_EQ(f.row.GetUpgradeCostAtLevel(-2), 10);  // below 0: the base price
    f.upgrade.CurrentLevel = 2;
    EXPECT_DOUBLE_EQ(f.row.GetNextUpgradeCost(), 129.6);
    EXPECT_DOUBLE_EQ(f.row.CoinsToNextUpgrade(), 129.6);
}

// A row that cannot be priced in coins throws from CoinsToNextUpgrade, while
// EnoughCoinsToMakeUpgrade answers false for an empty row, so it can be asked without a check
// first.
TEST(UpgradePrice, CoinsToNextUpgradeRefusesGemRowsAndEmptyRows) {
    UpgradesFixture gems(10, 2, 100, Currency::Gems);
    EXPECT_THROW(
        {
            try {
                (void)gems.row.CoinsToNextUpgrade();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "coins to make upgrade: wrong format");
                // Thrown again so that the outer EXPECT_THROW still sees the exception after its
                // text was compared.
                throw;
            }
        },
        std::logic_error);
    UpgradesFixture empty;
    empty.row.upgrade = nullptr;
    EXPECT_THROW((void)empty.row.CoinsToNextUpgrade(), std::logic_error);
    EXPECT_FALSE(empty.row.EnoughCoinsToMakeUpgrade());
}

TEST(UpgradeBuying, OneTapOnX1BuysOneLevelAndStoresIt) {
    UpgradesFixture f;
    f.wallet.TotalCoins = 100;
    // The tap costs the level 0 price of 10, which leaves 90; the row then shows 10 * 2 = 20
    // without a call to UpdateUI here.
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 1);
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 90);
    EXPECT_EQ(f.prefs.GetInt("TestUpgradeLevel"), 1);
    EXPECT_EQ(f.Price(), "20");
}

TEST(UpgradeBuying, MaxBuysAtTenTwentyFortyAndStopsAtEighty) {
    UpgradesFixture f(10, 2);
    f.wallet.TotalCoins = 100;
    f.factor.OnClick_Switch(1);
    // One tap spends 10 + 20 + 40 = 70. The 30 left do not cover the next 80, so buying stops and
    // the button goes gray.
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 3);
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 30);
    EXPECT_EQ(f.Price(), "80");
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGrayBuyBtn);
}

TEST(UpgradeBuying, MaxStopsAtTheHighestLevelEvenWithCoinsLeft) {
    // A multiplier of 1 keeps each price at 1, so only the level limit can end the buying: three
    // levels cost 3 and 97 coins stay.
    UpgradesFixture f(1, 1, 4);  // levels 1..3 can be bought
    f.wallet.TotalCoins = 100;
    f.factor.SetBuyFactor(BuyFactor::Max);
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 3);
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 97);
}

TEST(UpgradeBuying, GemRowsChargeGemsAndLookAtTheGemBalance) {
    UpgradesFixture f(5, 2, 10, Currency::Gems);
    f.wallet.TotalCoins = 1000;
    // With no gems the tap buys nothing, although the 1000 coins would cover the price of 5. With
    // 7 gems it goes through and leaves 2.
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 0);
    f.wallet.TotalGems = 7;
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 1);
    EXPECT_DOUBLE_EQ(f.wallet.TotalGems, 2);
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 1000);
}

TEST(UpgradeRow, AtTheHighestLevelShowsMaxAGrayButtonAndIgnoresTaps) {
    UpgradesFixture f(10, 2, 5);
    // Level 4 is the top for a MaxLevel of 5. The button must also stop taking touches, and a
    // direct tap must leave level and wallet alone however many coins there are.
    f.upgrade.CurrentLevel = 4;
    f.wallet.TotalCoins = 1e9;
    f.row.UpdateUI();
    EXPECT_EQ(f.Price(), "MAX");
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGrayBuyBtn);
    EXPECT_FALSE(f.row.buyButtonImg->image->raycastTarget);
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 4);
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 1e9);

    // A prestige puts it back to level 0: the button takes touches again.
    f.upgrade.ResetUpgrade();
    f.row.UpdateUI();
    EXPECT_EQ(f.Price(), "10");
    EXPECT_TRUE(f.row.buyButtonImg->image->raycastTarget);
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGreenBuyBtn);
}

TEST(UpgradeRow, AMaxedGemRowShowsTheGemGrayButton) {
    UpgradesFixture f(10, 2, 3, Currency::Gems);
    f.upgrade.CurrentLevel = 2;
    f.row.UpdateUI();
    EXPECT_EQ(f.Price(), "MAX");
    EXPECT_EQ(f.ButtonSprite(), f.manager.GemGrayBuyBtn);
}

// With MaxLevel 1, level 0 is already the top, so nothing can be bought. The row still shows the
// base price in place of MAX, and the gray button is what tells the player.
TEST(UpgradeRow, LevelZeroWithMaxLevelOneShowsTheBasePriceAndATapDoesNothing) {
    UpgradesFixture f(2500, 2, 1);
    f.wallet.TotalCoins = 1e6;
    f.row.UpdateUI();
    EXPECT_EQ(f.Price(), "2.50 K");
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGrayBuyBtn);
    f.row.OnClick_Upgrade();
    EXPECT_EQ(f.upgrade.CurrentLevel, 0);
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 1e6);
}

TEST(UpgradeRow, AStoredLevelAboveTheMaximumIsCutOnTheNextRefresh) {
    UpgradesFixture f(10, 2, 6);
    f.upgrade.CurrentLevel = 9;
    f.row.UpdateUI();
    // The cut goes to MaxLevel itself, 6, and not to the top level 5 that buying can reach; the
    // row shows MAX there too.
    EXPECT_EQ(f.upgrade.CurrentLevel, 6);
    EXPECT_EQ(f.Price(), "MAX");
}

TEST(UpgradeRow, TheButtonTurnsGreenWhenAffordableUnlessItIsHeld) {
    UpgradesFixture f(10, 2);
    f.wallet.TotalCoins = 5;
    f.row.UpdateUI();
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGrayBuyBtn);
    // Exactly the price is enough: 10 coins for a price of 10 turn the button green.
    f.wallet.TotalCoins = 10;
    f.row.UpdateUI();
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGreenBuyBtn);
    // While colour changes are held back, a refresh leaves the sprite as it was, even with an
    // empty wallet.
    f.row.AllowSetColorToBuyButton(false);
    f.wallet.TotalCoins = 0;
    f.row.UpdateUI();
    EXPECT_EQ(f.ButtonSprite(), f.manager.CoinsGreenBuyBtn);
}

// A starting level and the number of free levels expected from it.
struct SuperCase {
    int level;
    int granted;
};

class SuperUpgradeLevels : public ::testing::TestWithParam<SuperCase> {};

// The grant is 10 levels or the distance to the top level 11, whichever is smaller, and not below
// 0. From level 2 that is 11 - 2 = 9, from level 1 still the full 10.
TEST_P(SuperUpgradeLevels, GrantsPowerOrWhatIsLeftBelowTheTopForFree) {
    UpgradesFixture f(10, 2, 12);
    auto& super = f.scene.Add<Upgrades::SuperUpgrade>();
    engine::Node& panel = f.scene.Root().AddChild("Reward");
    super.reward = &panel;
    super.rewardText = &panel.AddChild("Text");
    super.rewardText->AddText();
    // Hidden first, so that finding the panel active later proves that the video's reward opened
    // it.
    panel.SetActive(false);
    f.Frames(1);
    f.upgrade.CurrentLevel = GetParam().level;

    f.row.OnVideoWatched();

    EXPECT_EQ(f.upgrade.CurrentLevel, GetParam().level + GetParam().granted);
    EXPECT_EQ(super.rewardText->text->text, "+" + std::to_string(GetParam().granted));
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_DOUBLE_EQ(f.wallet.TotalCoins, 0);  // nothing is charged
    if (GetParam().granted > 0) {  // every free level is stored as a bought one
        EXPECT_EQ(f.prefs.GetInt("TestUpgradeLevel"), GetParam().level + GetParam().granted);
    }
    super.OnClick_GetReward();
    EXPECT_FALSE(panel.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Power10MaxLevel12, SuperUpgradeLevels,
                         ::testing::Values(SuperCase{0, 10}, SuperCase{1, 10}, SuperCase{2, 9},
                                           SuperCase{7, 4}, SuperCase{11, 0},
                                           SuperCase{12, 0}));  // above the top: none, not -1

TEST(UpgradesManagerList, ResetOfCoinUpgradesKeepsGemUpgrades) {
    UpgradesFixture f;
    auto& gems = f.scene.Add<Upgrades::StoredUpgrade>("GemThingLevel");
    gems.Currency = Currency::Gems;
    f.manager.Upgrades.push_back(&gems);
    f.Frames(1);
    for (int i = 0; i < 3; ++i) {
        // OnUpgradeBought raises and stores the level without charging anything, so no balance is
        // needed here.
        f.upgrade.OnUpgradeBought();
        gems.OnUpgradeBought();
    }
    f.manager.ResetAllCoinsUpgrades();
    EXPECT_EQ(f.upgrade.CurrentLevel, 0);
    // The default of -1 tells a stored 0 from a key that was removed or not written.
    EXPECT_EQ(f.prefs.GetInt("TestUpgradeLevel", -1), 0);
    EXPECT_EQ(gems.CurrentLevel, 3);
    EXPECT_EQ(f.prefs.GetInt("GemThingLevel"), 3);
}

TEST(UpgradesManagerList, LevelsAreReadFromTheStoreWhenTheSceneStarts) {
    GameFixture f;
    // The value must be in the store before the first frame, since that is when the upgrade reads
    // it.
    f.prefs.SetInt("SomeLevel", 7);
    auto& upgrade = f.scene.Add<Upgrades::StoredUpgrade>("SomeLevel");
    f.Frames(1);
    EXPECT_EQ(upgrade.CurrentLevel, 7);
}

}  // namespace
