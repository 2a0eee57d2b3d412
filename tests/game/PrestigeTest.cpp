/*
 * Drives the gold prestige, the tank prestige and the ticket-paid premium prestige end to end and
 * checks what each pays, resets and shows. Apart from the plain formula table, each test builds a
 * fresh ProgressionFixture, writes the wallet, the last unlocked level or the upgrade levels
 * directly, taps an OnClick handler and then advances simulated time. The order counts: the gun
 * parts to be paid are worked out from that state before the tap, by CalculateGoldAfterPrestige or
 * by opening a panel. Timing counts as well, since a prestige goes on taking coins, removing
 * weapons and refusing taps for seconds after it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ProgressionFixture.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/Cell.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Minion.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/ProductionFactors.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Node.hpp"
#include "events/Tickets.hpp"
#include "progression/PrestigeEffect.hpp"
#include "progression/UpgradeBase.hpp"

namespace {

using Prestige::GoldPrestige;

// The rows starting with 10 show how the inputs combine: 10 gun parts at multiplier 1, 10 * 1.5 =
// 15 at 1.5, and a bonus of 20 percent on top makes 15 * 1.2 = 18. The rows with 6 and 7 mark the
// edge where the payment starts.
TEST(PrestigeTest, GunPartsOfTheNextGoldPrestige) {
    struct Case {
        int L;
        float m;
        int bonus;
        int parts;
    };
    // An infinite float, or one beyond the int range, has no defined conversion to int in C++, so
    // the result has to be bounded before it is converted. The last two rows cover the infinite
    // and the merely huge multiplier.
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{6, 1, 0, 0}, Case{7, 1, 0, 1}, Case{10, 1, 0, 10}, Case{20, 1, 0, 120},
                          Case{30, 1, 0, 373}, Case{10, 1.5f, 0, 15}, Case{10, 1.5f, 20, 18},
                          // an endless sum pays the most there is, never a negative amount
                          Case{504, inf, 0, INT_MAX}, Case{504, 1e30f, 50, INT_MAX}})
        EXPECT_EQ(GoldPrestige::GunParts(c.L, c.m, c.bonus), c.parts) << c.L << " " << c.m << " " << c.bonus;
}

// Goes through the upgrades instead of passing numbers to GunParts. The result has to be the 18 of
// the table row with multiplier 1.5 and bonus 20, so a wrong position or a wrong step per upgrade
// level shows here.
TEST(PrestigeTest, TheUpgradesPricedInGemsSetTheMultiplierAndTheBonus) {
    ProgressionFixture f;
    f.upgrades().At(Upgrades::kMoreGoldPosition)->CurrentLevel = 10;
    f.upgrades().At(Upgrades::kGoldPrestigeBonusPosition)->CurrentLevel = 20;
    f.minions().LastUnlockedMinion = 10;
    f.gold().CalculateGoldAfterPrestige();
    EXPECT_EQ(f.gold().goldAfterPrestige, 18);
}

TEST(PrestigeTest, AGoldPrestigeTradesTheRunForGunParts) {
    ProgressionFixture f;
    auto& map = *f.scene.Get<Map>();
    for (int i = 0; i < 4; ++i) f.minions().SpawnMinionExecute(*map.CellAt(i), 9, 0.f);
    f.Frames(1);
    // With the last unlocked level at 10 and the More Gold upgrade at level 0, the prestige is
    // worth exactly 10 gun parts, the figure the wallet and the description text are compared with
    // below.
    f.minions().LastUnlockedMinion = 10;
    f.wallet().AddCoins(1e6);
    Upgrades::UpgradeBase& faster = *f.upgrades().At(Upgrades::kFasterBoxesPosition);
    Upgrades::UpgradeBase& moreGold = *f.upgrades().At(Upgrades::kMoreGoldPosition);
    faster.CurrentLevel = 5;
    moreGold.CurrentLevel = 0;
    f.gold().CalculateGoldAfterPrestige();
    f.gold().OnClick_Prestige();

    EXPECT_EQ(f.wallet().TotalGold, 10);
    EXPECT_EQ(f.wallet().TotalCoins, 0);
    EXPECT_EQ(f.minions().LastUnlockedMinion, 0);
    EXPECT_EQ(f.gold().goldAfterPrestige, 0);
    EXPECT_EQ(faster.CurrentLevel, 0) << "coin upgrades reset";
    EXPECT_TRUE(f.scene.Get<Prestige::PrestigeEffect>()->IsShowing());
    EXPECT_EQ(f.TextAt("Canvas/PrestigeEffect/Description"), "You got 10 Gun Parts!");
    // No frame has run since the tap, so this separates what happens inside the tap (payment,
    // coins, resets) from the removal of the weapons, which the first half-second step below
    // brings.
    EXPECT_EQ(f.Minions(), 4) << "the board is cleared from 0.5 s";

    // Coins that still arrive in the first 3 s are taken again, six times.
    for (int tick = 1; tick <= 6; ++tick) {
        // The coins are put back before every step, so each of the six takes has something to
        // remove and a skipped one fails with its own time in the message.
        f.wallet().TotalCoins = 500;
        f.Seconds(0.5);
        EXPECT_EQ(f.wallet().TotalCoins, 0) << "at " << tick * 0.5 << " s";
        if (tick == 1) {
            EXPECT_EQ(f.Minions(), 0);
        }
    }
    // Now 3 s after the tap. Coins set here have to live through the step to 3.5 s, which shows
    // that the taking stops and does not eat the new run's income.
    f.wallet().TotalCoins = 500;
    f.Seconds(0.5);
    EXPECT_EQ(f.wallet().TotalCoins, 500) << "the sixth was the last";

    // The button stays locked for 10 s: a second tap does nothing.
    f.minions().LastUnlockedMinion = 10;
    f.gold().OnClick_Prestige();
    EXPECT_EQ(f.wallet().TotalGold, 10);
    // 3.5 s have passed already, so this reaches 10.1 s, just beyond the 10 s lock.
    f.Seconds(6.6);
    // The first prestige left goldAfterPrestige at 0, so it has to be worked out again from level
    // 10 before the tap can pay another 10.
    f.gold().CalculateGoldAfterPrestige();
    f.gold().OnClick_Prestige();
    EXPECT_EQ(f.wallet().TotalGold, 20);
    EXPECT_EQ(f.prefs.GetInt("GoldPrestigeWasActivated"), 1);
    EXPECT_EQ(f.prefs.GetInt("HighestMinionLevelEvenReached"), 10);
}

// A weapon that lands while the prestige still takes the coins (here 2 s after it) keeps
// its production: the coins per second are the board's, not zero.
TEST(PrestigeTest, AWeaponLandingAfterTheBoardIsEmptiedKeepsItsCoinsPerSecond) {
    ProgressionFixture f;
    auto& map = *f.scene.Get<Map>();
    for (int i = 0; i < 4; ++i) f.minions().SpawnMinionExecute(*map.CellAt(i), 9, 0.f);
    f.Frames(1);
    f.minions().LastUnlockedMinion = 10;
    f.gold().CalculateGoldAfterPrestige();
    f.gold().OnClick_Prestige();
    f.Seconds(2);
    ASSERT_EQ(f.Minions(), 0);
    f.minions().SpawnMinionExecute(*map.CellAt(5), 3, 0.f);
    // Runs from 2 s to 4 s after the tap, so the new weapon lives through the remaining coin
    // takes, the last of them at 3 s, before its production is read.
    f.Seconds(2);
    ASSERT_EQ(f.Minions(), 1);
    // The expected rate is the amount of one level 3 payout halved, for that one weapon alone.
    // Anything left over from the four removed level 9 weapons would make it differ.
    EXPECT_DOUBLE_EQ(f.wallet().CoinsSec, f.wallet().Math().GetCoinsAmountMinionProduce(3) / 2);
}

// The tank prestige forces nothing to zero after its tap, so its removals must leave the coins
// per second at what the board makes: a weapon that lands between the two removals (a fill step)
// and a merge before the first one (the magnet's: it takes twice the lower level from coins per
// second already at zero) both left them wrong for the rest of the run.
TEST(PrestigeTest, TheTankPrestigesRemovalsLeaveNoCoinsPerSecondBehind) {
    struct Case {
        const char* what;
        double actAt;  // seconds after the tap
        bool merge;    // else a weapon lands
    };
    for (const Case& c : {Case{"a weapon landing between the removals", 0.75, false},
                          Case{"a merge before the first removal", 0.2, true}}) {
        SCOPED_TRACE(c.what);
        ProgressionFixture f;
        auto& map = *f.scene.Get<Map>();
        for (int i = 0; i < 4; ++i) f.minions().SpawnMinionExecute(*map.CellAt(i), 9, 0.f);
        f.Frames(1);
        // A list entry is the price in gun parts followed by the production factor. A single tank
        // at 100 is paid exactly by the wallet below, so the tap is certain to start the prestige.
        f.stars().tankPrestigesList = {{100, 2.5}};
        f.wallet().TotalGold = 100;
        f.stars().OnClick_CompletelyRestartGame();
        ASSERT_EQ(f.wallet().TotalStars, 1);
        f.Seconds(c.actAt);
        if (c.merge) {
            // As the magnet booster merges (the tank prestige does not pause it).
            Minion* a = dynamic_cast<Minion*>(map.CellAt(0)->Item());
            Minion* b = dynamic_cast<Minion*>(map.CellAt(1)->Item());
            ASSERT_TRUE(a && b);
            map.CellAt(1)->OnDropFromMergeTicket(a, b);
            f.Frames(1);
            // Only a difference from zero is asked for, not a positive rate: the tap has zeroed
            // the coins per second while the weapons still stand, so the merge subtracts from
            // zero. It proves that there is something for the removals to settle.
            ASSERT_NE(f.wallet().CoinsSec, 0) << "the merge counts in the coins per second";
        } else {
            f.minions().SpawnMinionExecute(*map.CellAt(5), 3, 0.f);
            f.Frames(1);
            ASSERT_GT(f.wallet().CoinsSec, 0);
        }
        // Carries both cases past the second removal. The board is then empty, so the rate has to
        // be exactly 0, without a remainder of either sign.
        f.Seconds(2);
        EXPECT_EQ(f.Minions(), 0);
        EXPECT_EQ(f.wallet().CoinsSec, 0);
    }
}

TEST(PrestigeTest, GemUpgradesSurviveAndTheBonusShowsOnTheNextMinions) {
    ProgressionFixture f;
    Upgrades::UpgradeBase& moreGold = *f.upgrades().At(Upgrades::kMoreGoldPosition);
    moreGold.CurrentLevel = 3;
    f.minions().LastUnlockedMinion = 10;
    f.gold().CalculateGoldAfterPrestige();
    // Read before the tap, because the prestige sets goldAfterPrestige back to 0.
    const int parts = f.gold().goldAfterPrestige;
    f.gold().OnClick_Prestige();
    // Waits out the last coin take at 3 s. Otherwise the payouts of the weapon spawned below could
    // be taken away before they are counted.
    f.Seconds(3.5);
    EXPECT_EQ(moreGold.CurrentLevel, 3);

    f.minions().SpawnMinionExecute(*f.scene.Get<Map>()->CellAt(0), 0, 0.f);
    f.Seconds(2.1);
    const double base = f.wallet().Math().GetCoinsAmountMinionProduce(0);
    // One percent per gun part: with 10 parts a payout is 1.1 times the base.
    const double payout = base + base / 100 * parts;
    // Dividing the total by one boosted payout avoids fixing how many payouts fit into 2.1 s; the
    // quotient only has to be a whole number of at least 1. A single payout without a 10 percent
    // bonus would give about 0.91 and fail.
    const double payouts = f.wallet().TotalCoins / payout;
    EXPECT_GE(payouts, 1);
    EXPECT_DOUBLE_EQ(payouts, std::round(payouts)) << "every payout carries +1 % per gun part";
}

TEST(PrestigeTest, ThePrestigeButtonShowsAboveLevel8OrAfterTheFirstPrestige) {
    ProgressionFixture f;
    engine::Node& button = *f.scene.Find("Canvas/PrestigeButton");
    Discoveries::Of(f.scene).Run(f.scene, 8);
    EXPECT_FALSE(button.ActiveSelf());
    f.minions().LastUnlockedMinion = 9;
    Discoveries::Of(f.scene).Run(f.scene, 9);
    EXPECT_TRUE(button.ActiveSelf());

    // A second fixture whose last unlocked level is left alone, so only the stored flag, the one a
    // gold prestige writes, can bring the button up.
    ProgressionFixture returning;
    returning.prefs.SetInt("GoldPrestigeWasActivated", 1);
    returning.gold().CheckPrestigeBtnAvailability();
    EXPECT_TRUE(returning.scene.Find("Canvas/PrestigeButton")->ActiveSelf());
}

// Follows the gun parts through the list: 99 buys nothing, 350 - 100 = 250 after the first tank,
// 250 - 200 = 50 after the second.
TEST(PrestigeTest, ATankIsBuiltOnlyWhenPaidForAndTheListEnds) {
    ProgressionFixture f;
    auto& stars = f.stars();
    stars.tankPrestigesList = {{100, 2.5}, {200, 9.5}};
    EXPECT_EQ(stars.GetXFactor(), 1);

    f.wallet().TotalGold = 99;
    stars.OnClick_CompletelyRestartGame();
    EXPECT_EQ(f.wallet().TotalStars, 0) << "cannot pay";
    EXPECT_EQ(f.wallet().TotalGold, 99);

    f.wallet().TotalGold = 350;
    f.wallet().AddCoins(1000);
    f.wallet().CoinsSec = 80;
    stars.OnClick_CompletelyRestartGame();
    EXPECT_EQ(f.wallet().TotalStars, 1);
    EXPECT_EQ(f.wallet().TotalGold, 250);
    EXPECT_EQ(f.wallet().TotalCoins, 0);
    EXPECT_EQ(f.wallet().CoinsSec, 0) << "the board is emptied: nothing is produced";
    EXPECT_EQ(stars.GetXFactor(), 2.5);
    EXPECT_DOUBLE_EQ(ProductionFactors::Of(f.scene).Factor(f.scene, "stars"), 2.5);

    // The 250 gun parts left would cover the price of 200, so only the lock can refuse this tap.
    stars.OnClick_CompletelyRestartGame();  // locked for 2 s
    EXPECT_EQ(f.wallet().TotalStars, 1);
    f.Seconds(2.1);
    stars.OnClick_CompletelyRestartGame();
    EXPECT_EQ(f.wallet().TotalStars, 2);
    EXPECT_EQ(f.wallet().TotalGold, 50);
    f.Seconds(2.1);
    // Far more than any price in the list, so the refusal can only come from the list being used
    // up, and the gun parts must stay unspent.
    f.wallet().TotalGold = 1'000'000;
    stars.OnClick_CompletelyRestartGame();
    EXPECT_EQ(f.wallet().TotalStars, 2) << "every tank is built";
    EXPECT_EQ(f.wallet().TotalGold, 1'000'000);

    // Seven tanks against a list of two entries: the lookup has to stop at the last entry instead
    // of reading past the end.
    f.wallet().TotalStars = 7;  // a count from a longer list keeps the last factor
    EXPECT_EQ(stars.GetXFactor(), 9.5);
}

TEST(PrestigeTest, ThePanelsShowTotalsBoostsAndTheNextTanksPrice) {
    ProgressionFixture f;
    f.wallet().TotalGold = 40;
    f.minions().LastUnlockedMinion = 10;
    // Nothing calls CalculateGoldAfterPrestige here, so opening the panel has to bring the figures
    // up to date itself. The 40 owned gun parts read as +40%, and the 10 to come make it +50%.
    f.gold().OnClick_OpenPrestigePanel();
    EXPECT_EQ(f.TextAt("Canvas/PrestigePanel/Window/GunsView/TotalGold"), "GUN PARTS: 40");
    EXPECT_EQ(f.TextAt("Canvas/PrestigePanel/Window/GunsView/GoldAfterPrestige"), "+10");
    EXPECT_EQ(f.TextAt("Canvas/PrestigePanel/Window/GunsView/CurrentBoost"), "NOW: +40%");
    EXPECT_EQ(f.TextAt("Canvas/PrestigePanel/Window/GunsView/BoostAfterPrestige"), "AFTER: +50%");
    const auto& first = f.stars().tankPrestigesList.front();
    EXPECT_EQ(f.TextAt("Canvas/PrestigePanel/Window/StarsView/BuildButton/Price"), std::to_string(first.GunsPartCost));
}

// 50 tickets buy the next gold prestige's gun parts and reset nothing; never with fewer tickets
// and never for no gun parts at all.
TEST(PrestigeTest, ThePremiumPrestigeNeedsFiftyTicketsAndPaysGunParts) {
    struct Case {
        int tickets;
        int lastUnlocked;
        int gold;         // gun parts afterwards
        int ticketsLeft;
    };
    // In order: one ticket short, enough tickets but level 6 is worth no gun parts, an exact
    // payment, and 120 - 50 = 70 tickets left over. The two refused rows must keep their tickets.
    for (const Case& c : {Case{49, 10, 0, 49}, Case{50, 6, 0, 50}, Case{50, 10, 10, 0}, Case{120, 20, 120, 70}}) {
        ProgressionFixture f;
        auto* tickets = f.scene.Get<Tickets::Tickets>();
        ASSERT_NE(tickets, nullptr);
        tickets->AddTickets(c.tickets);
        f.minions().LastUnlockedMinion = c.lastUnlocked;
        f.wallet().AddCoins(500);
        f.gold().OnClick_OpenPremiumPrestigePanel();
        // Checked between opening the panel and the tap, since the payment changes the ticket
        // count the button depends on: in the third row it falls from 50 to 0.
        EXPECT_EQ(f.gold().spentTicketsBtnImage->button->interactable, c.gold > 0) << c.tickets << " " << c.lastUnlocked;
        f.gold().OnClick_PremiumPrestige();
        EXPECT_EQ(f.wallet().TotalGold, c.gold);
        EXPECT_EQ(tickets->GetTicketsCount(), c.ticketsLeft);
        EXPECT_EQ(f.gold().successPremiumPrestigePanel->ActiveSelf(), c.gold > 0);
        EXPECT_EQ(f.minions().LastUnlockedMinion, c.lastUnlocked) << "nothing is reset";
        EXPECT_EQ(f.wallet().TotalCoins, 500);
        if (c.gold > 0) {
            EXPECT_EQ(f.TextAt("Canvas/SuccessPremiumPrestigePanel/Window/GunParts"),
                      "YOUR GUNS PARTS: \n " + std::to_string(c.gold));
        }
    }
}

// The discovery screen covers every panel, one opened before it or after (the prestige panel and
// its are-you-sure raise themselves when they open); a playing video covers the discovery, and the
// reward panel after it opens beneath the discovery.
TEST(PrestigeTest, TheDiscoveryScreenStaysOverThePrestigePanelsAndUnderAVideo) {
    for (bool prestigeFirst : {false, true}) {
        ProgressionFixture f;
        engine::Node* discovery = f.scene.Find("Canvas/NewMinionScreen");
        ASSERT_NE(discovery, nullptr);
        // Waits out the presentation plus half a second, because the close button the taps are
        // aimed at has to be active first.
        auto discover = [&f] {
            f.minions().OnMinionsUpgraded(10);
            f.Seconds(MinionsManager::kPresentationSeconds + 0.5);
        };
        if (!prestigeFirst) discover();
        f.gold().OnClick_OpenPrestigePanel();
        f.gold().OnClick_OpenAreYouSure();
        if (prestigeFirst) discover();
        engine::Node* close = f.minions().closeButton;
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->ActiveInHierarchy()) << prestigeFirst;
        ASSERT_TRUE(f.gold().prestigePanel->ActiveInHierarchy());
        ASSERT_TRUE(f.gold().areYouSurePanel->ActiveInHierarchy());

        auto centre = [](const engine::Node& n) {
            const engine::Rect r = n.WorldRect();
            return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
        };
        // A hit on a child of the node counts too, since the topmost thing under a point may be a
        // part of the button or of the video screen and not its root.
        auto within = [](const engine::Node* hit, const engine::Node& n) {
            return hit && (hit == &n || hit->IsDescendantOf(n));
        };
        // Siblings are drawn in order, so the higher index lies on top. The tap below checks the
        // same from the input side.
        EXPECT_GT(discovery->SiblingIndex(), f.gold().prestigePanel->SiblingIndex()) << prestigeFirst;
        EXPECT_GT(discovery->SiblingIndex(), f.gold().areYouSurePanel->SiblingIndex()) << prestigeFirst;
        EXPECT_TRUE(within(f.scene.Events().PressTargetAt(centre(*close)), *close))
            << "a tap on the discovery's close button reaches it " << prestigeFirst;

        // In real time the video lasts long enough to be looked at while it covers the screen; the
        // 4 s further down let it finish and hand over to the reward panel.
        f.ads.SetRealTime(true);
        f.adsManager().ShowRewardedVideo(Ads::VideoType::FlyingItem);
        f.Frames(1);
        engine::Node* video = f.scene.Find("Canvas/AdVideoScreen");
        ASSERT_NE(video, nullptr);
        ASSERT_TRUE(video->ActiveInHierarchy());
        EXPECT_TRUE(within(f.scene.Events().Raycast(centre(*close)), *video))
            << "the video covers the discovery screen " << prestigeFirst;
        f.Seconds(4);
        EXPECT_FALSE(video->ActiveInHierarchy());
        ASSERT_NE(f.scene.Get<VideoWatchedEffect>(), nullptr);
        EXPECT_TRUE(f.scene.Get<VideoWatchedEffect>()->IsShowing()) << "the reward panel opened after the video";
        EXPECT_TRUE(within(f.scene.Events().PressTargetAt(centre(*close)), *close))
            << "and went beneath the discovery screen " << prestigeFirst;
    }
}

}  // namespace

// Features hear of a gold and a tank prestige twice: the coins taken before the board empties
// (the coins are already gone), and the reset run just before it is saved.
TEST(PrestigeTest, ListenersHearTheCoinsTakenThenTheResetRunOfEachPrestige) {
    ProgressionFixture f;
    // Join takes a component along with the callback, and an empty one will do here.
    struct Ear : engine::Component {};
    auto& ear = f.scene.Add<Ear>();
    std::vector<std::string> heard;
    // Each call is written down with the coins in the wallet at that moment, cut to whole numbers,
    // so a call that came before the coins were taken would show 1000000 or 500 instead of 0.
    PrestigeListeners::Of(f.scene).Join(ear, 0, [&](PrestigeKind kind, PrestigeMoment moment) {
        heard.push_back(std::string(kind == PrestigeKind::Gold ? "gold" : kind == PrestigeKind::Tanks ? "tanks" : "upgrades") +
                        (moment == PrestigeMoment::CoinsTaken ? " coins taken at " : " run reset at ") +
                        std::to_string(static_cast<long long>(f.wallet().TotalCoins)));
    });
    f.minions().LastUnlockedMinion = 10;
    f.wallet().AddCoins(1e6);
    f.gold().CalculateGoldAfterPrestige();
    f.gold().OnClick_Prestige();
    // Lets the gold prestige run to its last coin take before the tank prestige begins, so the two
    // do not overlap.
    f.Seconds(3);
    f.stars().tankPrestigesList = {{1, 2.5}};
    f.wallet().TotalGold = 100;
    f.wallet().AddCoins(500);
    f.stars().OnClick_CompletelyRestartGame();
    // No time passes after the tank tap, so both of its calls have to come within the tap itself.
    // Comparing the whole list fixes the order as well and fails on a missing or repeated call.
    EXPECT_EQ(heard, (std::vector<std::string>{"gold coins taken at 0", "gold run reset at 0",
                                               "tanks coins taken at 0", "tanks run reset at 0"}));
}
