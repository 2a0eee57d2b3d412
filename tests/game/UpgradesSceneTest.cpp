/*
 * Runs the upgrades inside the full game scene, where a purchase has to reach the board, the drop
 * timer, the wallet's income, the sounds and the main screen. Tests find upgrades by position and
 * nodes by path, then act through pointer events, direct clicks or developer actions and let scene
 * time pass. Some effects are checked at once and others only after frames have run, so the order
 * of calls and waits is part of what is tested. Tests about stored levels build the scene
 * themselves, because the store has to be filled before the scene is built.
 */
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "core/FeatureHooks.hpp"
#include "progression/BetterBoxes.hpp"
#include "progression/FasterBoxes.hpp"
#include "progression/Profit.hpp"
#include "progression/SwitcherUI.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradesManager.hpp"
#include "scenes/DevTools.hpp"

namespace {

using Upgrades::UpgradesManager;

// The game scene with its upgrades panel.
struct UpgradesScene : BoardFixture {
    UpgradesManager& upgrades() { return *scene.Get<UpgradesManager>(); }
    Upgrades::UpgradeBase& at(int position) { return *upgrades().At(position); }
    // The cast to a reference throws if another kind of upgrade stands at this position, so a
    // changed order fails here and not later on a wrong object.
    Upgrades::BetterBoxes& weapons() {
        return dynamic_cast<Upgrades::BetterBoxes&>(at(Upgrades::kBetterBoxesPosition));
    }
    // Covers coin rows only; gem rows lie under GemsView and need their full path.
    std::string Row(const char* name) { return std::string("Canvas/UpgradesPanel/Window/CoinsView/") + name; }
    engine::Vec2 ButtonCentre(const char* name) {
        return scene.Find(Row(name) + "/BuyButton")->WorldRect().Center();
    }
    // Counts without emptying the list, so earlier sounds are included unless the test has called
    // Take first.
    int OneShots(const std::string& clip) const {
        int n = 0;
        for (const auto& e : audio.Pending())
            if (e.kind == platform::AudioEvent::Kind::OneShot && e.clip == clip) ++n;
        return n;
    }
    // Runs the first action with this name and lets its exceptions through, which the DevError
    // checks rely on. FAIL returns without a value, so this has to be a void function.
    void RunDev(const std::string& action, const nlohmann::json& args) {
        for (const auto& a : scenes::GameDevActions())
            if (a.name == action) return a.run(scene, args);
        FAIL() << "no developer action " << action;
    }
};

// The order is a contract: other code reaches an upgrade by its position. Coin upgrades fill
// positions 0 to 5 and gem upgrades follow.
TEST(UpgradesPanel, ListsTheUpgradesAtThePositionsTheGameAddresses) {
    UpgradesScene f;
    const char* keys[] = {"UpgradeFasterBoxesLevel", "UpgradeBetterBoxesLevel",
                          "UpgradeMoveVCoinsLevel",  "UpgradeDoubledBoxesLevel",
                          "UpgradeExtraTierBoxLevel", "UpgradeOfflineProductionLevel",
                          "GemUpgradeMoreVCoinsLevel", "BetterBoost",
                          "MoreGold",                 "GemsOnlineProduction",
                          "UpgradeMoreStormsLevel"};
    // A fatal check, because the loop below indexes the list by the length of keys.
    ASSERT_EQ(f.upgrades().Upgrades.size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        auto* stored = dynamic_cast<Upgrades::StoredUpgrade*>(f.upgrades().Upgrades[i]);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->Key(), keys[i]) << "position " << i;
        EXPECT_EQ(stored->Currency, i < 6 ? Upgrades::Currency::Coins : Upgrades::Currency::Gems);
    }
    EXPECT_DOUBLE_EQ(f.at(0).PriceMultiplier, 2);    // "speed_upgrade_cost_factor"
    EXPECT_DOUBLE_EQ(f.at(1).PriceMultiplier, 3.6);  // "weapons_upgrade_cost_factor"
    EXPECT_LE(f.at(0).MaxLevel, Upgrades::FasterBoxes::kMaxLevelLimit);
}

TEST(UpgradesPanel, OpensFromTheMainScreenAndBuysWithATap) {
    UpgradesScene f;
    f.scene.Find("Canvas/UpgradesButton")->button->onClick.front()();
    EXPECT_TRUE(f.scene.Find("Canvas/UpgradesPanel")->ActiveSelf());
    EXPECT_TRUE(f.upgrades().IsPanelOpen());
    f.wallet().TotalCoins = 1000;
    engine::Vec2 p = f.ButtonCentre("DoubledBoxes");
    // Press and release fall in separate frames, as with a real finger. The short press buys one
    // level for 300, and the next price is 780, or 300 * 2.6.
    f.scene.Events().PointerDown(0, p);
    f.Frames(1);
    f.scene.Events().PointerUp(0, p);
    f.Frames(1);
    EXPECT_EQ(f.at(Upgrades::kDoubledBoxesPosition).CurrentLevel, 1);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, 700);
    EXPECT_EQ(f.TextAt(f.Row("DoubledBoxes") + "/BuyButton/Price"), "780");
    // The row shows the level plus one, so level 1 reads LVL2.
    EXPECT_EQ(f.TextAt(f.Row("DoubledBoxes") + "/Level"), "LVL2");
    EXPECT_EQ(f.OneShots("OnMinionBuy"), 1);
    f.upgrades().OnClick_CloseUpgradesPanel();
    EXPECT_FALSE(f.scene.Find("Canvas/UpgradesPanel")->ActiveSelf());
}

// At 32 frames a second the hold's float timer counts exactly: the hold passes 0.5 s on frame
// 17, then a purchase comes every 4th frame (0.125 s > 0.095 s), and one more on release.
TEST(HoldToRepeat, BuysEveryClickIntervalAfterHalfASecondAndOnceMoreOnAReleaseOffTheButton) {
    UpgradesScene f;
    const double frame = 1.0 / 32;
    f.upgrades().OnClick_OpenUpgradesPanel();
    // Far more than the repeats can spend, so only the timing decides how many levels are bought.
    f.wallet().TotalCoins = 1e30;
    auto& doubled = f.at(Upgrades::kDoubledBoxesPosition);
    f.scene.Events().PointerDown(0, f.ButtonCentre("DoubledBoxes"));
    // 16 frames of 1/32 s make exactly 0.5 s, and the hold has to go beyond that. The darker
    // sprite already shows the press.
    f.Frames(16, frame);
    EXPECT_EQ(doubled.CurrentLevel, 0);  // 0.5 s: still waiting
    EXPECT_EQ(f.scene.Find(f.Row("DoubledBoxes") + "/BuyButton")->image->sprite,
              f.upgrades().CoinsGreenDarkBuyBtn);
    f.Frames(4, frame);  // frames 17-20: the hold starts counting clicks
    EXPECT_EQ(doubled.CurrentLevel, 0);
    // Counting starts after frame 17. Three frames give 0.09375 s, just short of 0.095 s, so the
    // first purchase falls on the fourth, frame 21.
    f.Frames(1, frame);  // frame 21
    EXPECT_EQ(doubled.CurrentLevel, 1);
    // Leaving the button does not end the hold; only the release does.
    f.scene.Events().PointerMove(0, {5, 5});  // the finger slides off the button
    f.Frames(11, frame);                      // frames 22-32: clicks on 25 and 29
    EXPECT_EQ(doubled.CurrentLevel, 3);
    f.scene.Events().PointerUp(0, {5, 5});
    f.Frames(1, frame);
    EXPECT_EQ(doubled.CurrentLevel, 4);
    // 20 frames are 0.625 s, longer than the first wait and several intervals, so a hold that was
    // still running would show up as further levels.
    f.Frames(20, frame);
    EXPECT_EQ(doubled.CurrentLevel, 4);  // released: no more repeats
    EXPECT_EQ(f.scene.Find(f.Row("DoubledBoxes") + "/BuyButton")->image->sprite,
              f.upgrades().CoinsGreenBuyBtn);
}

TEST(HoldToRepeat, AnUnaffordableRowShowsThePressedGrayLookAndBuysNothing) {
    UpgradesScene f;
    f.upgrades().OnClick_OpenUpgradesPanel();
    f.wallet().TotalCoins = 0;
    f.scene.Events().PointerDown(0, f.ButtonCentre("ExtraTierBox"));
    // Long enough to pass the 0.5 s wait and many repeat intervals, so neither the hold nor the
    // release may buy anything here.
    f.Seconds(1.5);
    EXPECT_EQ(f.scene.Find(f.Row("ExtraTierBox") + "/BuyButton")->image->sprite,
              f.upgrades().CoinsGrayPressedBtn);
    f.scene.Events().PointerUp(0, f.ButtonCentre("ExtraTierBox"));
    f.Frames(1);
    EXPECT_EQ(f.at(Upgrades::kExtraTierBoxPosition).CurrentLevel, 0);
}

TEST(BetterBoxes, RaisesWeakerMinionsAtOnceAndAgainTwoSecondsLater) {
    UpgradesScene f;
    f.weapons().CurrentLevel = 3;
    // Level 6 counts as unlocked already, so that reaching level 4 is not a discovery in this
    // test.
    f.minions().LastUnlockedMinion = 6;
    // Cells 0 to 3 hold levels 0 to 3, all below the new level 4. The level 6 minion in cell 4
    // shows that a stronger one is not pulled down.
    for (int level = 0; level <= 3; ++level) f.Spawn(level, level);
    f.Spawn(6, 4);
    f.wallet().TotalCoins = 1e12;

    f.weapons().UIItem->OnClick_Upgrade();

    EXPECT_EQ(f.weapons().CurrentLevel, 4);
    EXPECT_EQ(f.prefs.GetInt("UpgradeBetterBoxesLevel"), 4);
    for (int cell = 0; cell <= 3; ++cell) {
        EXPECT_EQ(f.levelIn(cell), 4) << "cell " << cell;
        // The number on a minion is its level plus one, and it has to change together with the
        // level.
        EXPECT_EQ(f.TextAt("Canvas/Board/Cell" + std::to_string(cell) + "/Number/Text"), "5");
    }
    EXPECT_EQ(f.levelIn(4), 6);
    f.Seconds(1);
    // Placed after the first raise, this minion stays at level 1 until the second one. The check
    // comes at 2.1 s, just past the two seconds.
    f.Spawn(1, 9);  // arrives between the two raises
    EXPECT_EQ(f.levelIn(9), 1);
    f.Seconds(1.1);
    EXPECT_EQ(f.levelIn(9), 4);
    // Coins per second follow the raised minions, as for placements and merges.
    EXPECT_DOUBLE_EQ(f.wallet().CoinsSec, (5 * f.base(4) + f.base(6)) / 2);
}

TEST(BetterBoxes, ALevelAboveTheLastUnlockedOneIsADiscovery) {
    UpgradesScene f;
    // SetLevel raises the last unlocked minion from the board's starting state, opens the new
    // minion screen and stores the level, all without a frame in between.
    f.weapons().SetLevel(2);
    EXPECT_EQ(f.minions().LastUnlockedMinion, 2);
    EXPECT_TRUE(f.scene.Find("Canvas/NewMinionScreen")->ActiveSelf());
    EXPECT_EQ(f.prefs.GetInt("UpgradeBetterBoxesLevel"), 2);
}

TEST(BetterBoxes, TheStoredLevelRaisesTheBoardAfterTheStartAndBoxesUseIt) {
    GameFixture f;  // the stored levels are in place before the scene is built
    platform::Display display;
    f.services.display = &display;
    f.prefs.SetInt("UpgradeBetterBoxesLevel", 5);
    f.prefs.SetInt("UpgradeFasterBoxesLevel", 9);
    scenes::BuildGameScene(f.scene);
    f.Frames(1);
    auto* map = f.scene.Get<Map>();
    f.scene.Get<MinionsManager>()->LastUnlockedMinion = 5;
    // The minion is placed at level 0 and must reach the stored level 5 within 0.2 s, with no
    // purchase to set off the raise.
    f.scene.Get<MinionsManager>()->SpawnMinionExecute(*map->CellAt(3), 0, 0.f);
    f.Seconds(0.2);
    EXPECT_EQ(map->CellAt(3)->Item()->ItemLevel(), 5);
    EXPECT_EQ(hooks::BetterBoxesLevel(f.scene), 5);
    // Level 9 takes nine tenths off 7.9 s.
    EXPECT_FLOAT_EQ(f.scene.Get<Clicker>()->_destinationSeconds, 7.0f);
}

TEST(FasterBoxes, LevelZeroDropsEvery7Point9SecondsAndEachLevelTakesATenthOff) {
    UpgradesScene f;
    // Both sides come from the same calculation, so they are compared exactly; the check against
    // the written 7.9 allows for float rounding.
    EXPECT_EQ(f.clicker()._destinationSeconds, Clicker::IntervalFor(0, false));
    EXPECT_FLOAT_EQ(f.clicker()._destinationSeconds, 7.9f);
    f.wallet().TotalCoins = 1e12;
    auto& speed = *f.at(Upgrades::kFasterBoxesPosition).UIItem;
    // Nine taps on a well filled wallet give level 9, and each has to pass its new interval on to
    // the timer: 7.9 - 0.9 = 7.0 s.
    for (int i = 0; i < 9; ++i) speed.OnClick_Upgrade();
    EXPECT_EQ(f.prefs.GetInt("UpgradeFasterBoxesLevel"), 9);
    EXPECT_EQ(f.clicker()._destinationSeconds, Clicker::IntervalFor(9, false));
    EXPECT_FLOAT_EQ(f.clicker()._destinationSeconds, 7.0f);
}

// A stored level beyond the top (a damaged or hand-edited store) drops at the top level's pace,
// not at the pace of the stored number; a negative one at level 0's.
TEST(FasterBoxes, AStoredLevelOutsideTheRangeIsCutBeforeTheIntervalUsesIt) {
    for (const int stored : {1000, -5}) {
        GameFixture f;
        platform::Display display;
        f.services.display = &display;
        f.prefs.SetInt("UpgradeFasterBoxesLevel", stored);
        scenes::BuildGameScene(f.scene);
        f.Frames(1);
        auto* speed = f.scene.Get<UpgradesManager>()->At(Upgrades::kFasterBoxesPosition);
        // The top is one below MaxLevel, the highest level that buying can reach.
        const int top = speed->MaxLevel - 1;
        const int expected = stored > 0 ? top : 0;
        EXPECT_EQ(hooks::FasterBoxesLevel(f.scene), expected) << stored;
        EXPECT_EQ(f.scene.Get<Clicker>()->_destinationSeconds, Clicker::IntervalFor(expected, false))
            << stored;
        // At a tenth of a second per level, an uncut 1000 would ask for 7.9 - 100 s, a negative
        // interval.
        EXPECT_GT(f.scene.Get<Clicker>()->_destinationSeconds, 0.f);
        EXPECT_TRUE(f.log.Contains("Faster boxes: the stored level " + std::to_string(stored)));
        EXPECT_EQ(f.prefs.GetInt("UpgradeFasterBoxesLevel"), stored);  // the store is not rewritten
    }
}

TEST(FasterBoxes, TheFirstDropComes7Point9SecondsAfterTheTimerStarts) {
    UpgradesScene f;
    f.Seconds(2);  // the finished tutorial starts the drop timer
    ASSERT_TRUE(f.clicker()._isActivated);
    // Still short of 7.9 s, so all 16 cells must be free.
    f.Seconds(7.85);
    EXPECT_EQ(f.map().GetFreeCellsCount(), 16);
    f.Seconds(0.1);  // the timer ran out at 7.9 s; the minion lands 0.25 s later
    EXPECT_FALSE(f.clicker().SliderFill() > 0.5f);
    // Now 8.25 s have passed since the wait for the tutorial, beyond the 7.9 + 0.25 = 8.15 s at
    // which the minion lands.
    f.Seconds(0.3);
    EXPECT_EQ(f.map().GetFreeCellsCount(), 15);
}

TEST(Profit, LevelThreeSetsTwentyGoldPerLevelSoProductionIsOnePointSixTimes) {
    UpgradesScene f;
    // Stored before the component is added, so that its start in the next frame reads level 3 and
    // sets 3 * 20 = 60 gold.
    f.prefs.SetInt("UpgradeProfitLevel", 3);
    auto& profit = f.scene.Add<Upgrades::Profit>();
    f.Frames(1);
    EXPECT_EQ(profit.CurrentLevel, 3);
    EXPECT_EQ(f.wallet().TotalGold, 60);
    const double before = f.wallet().TotalCoins;
    f.Spawn(0, 0);  // a placement pays one production step at once
    // The payout is multiplied by 1.6 with 60 gold, which fits one hundredth more per piece.
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, f.base(0) * 1.6);
    profit.OnUpgradeBought();
    EXPECT_EQ(f.wallet().TotalGold, 80);
}

TEST(UpgradeMarkers, TheWeaponsButtonLightsUpWhenAffordableWithAMarkerForTheFirstLevels) {
    UpgradesScene f;
    engine::Node* button = f.scene.Find("Canvas/UpgradesButton");
    engine::Node* marker = f.scene.Find("Canvas/UpgradesButton/WeaponNotification");
    // One coin short of the price, then exactly on it. No frame runs in this test, so AddCoins
    // itself has to bring the button and the marker up to date.
    f.wallet().AddCoins(f.weapons().UIItem->GetNextUpgradeCost() - 1);
    EXPECT_EQ(button->image->sprite, f.upgrades().CoinsGrayBuyBtn);
    EXPECT_FALSE(marker->ActiveSelf());
    f.wallet().AddCoins(1);
    EXPECT_EQ(button->image->sprite, f.upgrades().CoinsGreenBuyBtn);
    EXPECT_TRUE(marker->ActiveSelf());

    f.weapons().CurrentLevel = 4;  // past the first levels: no marker, the button still lights
    f.wallet().AddCoins(1e15);
    EXPECT_EQ(button->image->sprite, f.upgrades().CoinsGreenBuyBtn);
    EXPECT_FALSE(marker->ActiveSelf());

    // At the top level there is nothing left to buy, so the button goes gray despite the full
    // wallet. The single coin is there to set off the refresh.
    f.weapons().CurrentLevel = f.weapons().MaxLevel - 1;
    f.wallet().AddCoins(1);
    EXPECT_EQ(button->image->sprite, f.upgrades().CoinsGrayBuyBtn);
}

TEST(UpgradesPanel, TheOfflineRowShowsItsPercentAndTheTabsSwitchViews) {
    UpgradesScene f;
    f.upgrades().OnClick_OpenUpgradesPanel();
    const std::string percents = f.Row("OfflineProductionCoins") + "/Percents";
    EXPECT_EQ(f.TextAt(percents), "Currently 10%");
    f.wallet().TotalCoins = 1e9;
    // The percent text has to follow the purchase directly, as no frame runs before it is read.
    f.at(Upgrades::kOfflineProductionPosition).UIItem->OnClick_Upgrade();
    EXPECT_EQ(f.TextAt(percents), "Currently 11%");

    auto* tabs = f.scene.Find("Canvas/UpgradesPanel/Window")->GetComponent<Upgrades::SwitcherUI>();
    ASSERT_NE(tabs, nullptr);
    tabs->OnClick_Switch(1);
    EXPECT_FALSE(f.scene.Find("Canvas/UpgradesPanel/Window/CoinsView")->ActiveSelf());
    EXPECT_TRUE(f.scene.Find("Canvas/UpgradesPanel/Window/GemsView")->ActiveSelf());
    EXPECT_EQ(f.scene.Find("Canvas/UpgradesPanel/Window/Tabs/GemsTab")->image->sprite,
              tabs->starsActiveSpr);
    // The one click sound belongs to the tab switch; opening the panel by a direct call adds none.
    EXPECT_EQ(f.OneShots("ButtonClick"), 1);
}

TEST(UpgradesPanel, ResetOfCoinUpgradesKeepsGemUpgradesAndTheStormCount) {
    UpgradesScene f;
    // Buys one level of each upgrade directly, so prices and balances play no part. Afterwards the
    // first six, the coin upgrades, must be back at 0 and the gem upgrades still at 1.
    for (auto* upgrade : f.upgrades().Upgrades) upgrade->OnUpgradeBought();
    f.upgrades().ResetAllCoinsUpgrades();
    for (std::size_t i = 0; i < f.upgrades().Upgrades.size(); ++i)
        EXPECT_EQ(f.upgrades().Upgrades[i]->CurrentLevel, i < 6 ? 0 : 1) << "position " << i;
    EXPECT_EQ(f.prefs.GetInt("UpgradeBetterBoxesLevel", -1), 0);
    EXPECT_EQ(f.prefs.GetInt("MoreGold"), 1);
}

TEST(UpgradesDev, OpenAndBuyByIndexOrNameWithMax) {
    UpgradesScene f;
    f.RunDev("open_upgrades", nlohmann::json::object());
    EXPECT_TRUE(f.upgrades().IsPanelOpen());
    f.wallet().TotalCoins = 1000;
    // Buying with max spends 100 + 200 + 400 = 700 and stops before 800. The 300 coins left are
    // exactly the first price of the upgrade at index 3.
    f.RunDev("buy_upgrade", {{"key", "FasterBoxes"}, {"max", true}});
    EXPECT_EQ(f.at(0).CurrentLevel, 3);  // 100 + 200 + 400
    f.RunDev("buy_upgrade", {{"index", 3}});
    EXPECT_EQ(f.at(3).CurrentLevel, 1);
    f.wallet().TotalGems = 100;
    f.RunDev("buy_upgrade", {{"key", "MoreGold"}});
    EXPECT_EQ(f.at(Upgrades::kMoreGoldPosition).CurrentLevel, 1);
    // An index beyond the list, an unknown name and a call that names no upgrade each end in a
    // DevError.
    EXPECT_THROW(f.RunDev("buy_upgrade", {{"index", 40}}), scenes::DevError);
    EXPECT_THROW(f.RunDev("buy_upgrade", {{"key", "Nothing"}}), scenes::DevError);
    EXPECT_THROW(f.RunDev("buy_upgrade", nlohmann::json::object()), scenes::DevError);
}

TEST(UpgradeRowsLook, GemRowsShowTheGemButtonInBothStates) {
    UpgradesScene f;
    f.upgrades().OnClick_OpenUpgradesPanel();
    engine::Node* buy = f.scene.Find("Canvas/UpgradesPanel/Window/GemsView/MoreStorms/BuyButton");
    ASSERT_TRUE(buy);
    // The row is not refreshed by hand: it has to pick up the balance on its own within 1.1 s,
    // both before and after the gems arrive.
    f.Seconds(1.1);
    EXPECT_EQ(buy->image->sprite, f.upgrades().GemGrayBuyBtn);
    f.wallet().AddGems(1000);
    f.Seconds(1.1);
    EXPECT_EQ(buy->image->sprite, f.upgrades().GemsGreenBuyBtn);
}

TEST(UpgradeRowsLook, APurchasePunchesTheButtonAndSounds) {
    UpgradesScene f;
    f.upgrades().OnClick_OpenUpgradesPanel();
    f.wallet().AddCoins(1e6);
    engine::Node* buy = f.scene.Find(f.Row("FasterBoxes") + "/BuyButton");
    ASSERT_TRUE(buy);
    // Empties the pending sounds, so that the count below covers this purchase alone.
    f.audio.Take();
    engine::Vec2 p = f.ButtonCentre("FasterBoxes");
    f.scene.Events().PointerDown(0, p);
    f.Frames(1);
    f.scene.Events().PointerUp(0, p);
    f.Frames(1);
    EXPECT_EQ(f.at(Upgrades::kFasterBoxesPosition).CurrentLevel, 1);
    EXPECT_EQ(f.OneShots("OnMinionBuy"), 1);
    float widest = buy->localScale.x;
    // The punch rises and falls over several frames, so the widest value is kept instead of
    // relying on one frame to hit the peak. Half a second later the scale must be back at exactly
    // its rest size.
    for (int i = 0; i < 8; ++i) {
        f.Frames(1);
        widest = std::max(widest, buy->localScale.x);
    }
    EXPECT_GT(widest, 1.05f);
    f.Seconds(0.5);
    EXPECT_FLOAT_EQ(buy->localScale.x, 1);
}

}  // namespace
