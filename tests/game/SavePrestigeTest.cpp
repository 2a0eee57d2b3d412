#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.hpp"
#include "events/Tickets.hpp"
#include "platform/StoredDouble.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/PrestigeRun.hpp"
#include "progression/StarsPrestige.hpp"
#include "progression/UpgradePrestige.hpp"

namespace {

// A prestige pays at once and clears the board over the second after: whenever the game goes
// away in between, what comes back is the run after the prestige, never its price with the
// weapons it was paid for.
struct SavePrestigeTest : SaveFixture, ::testing::Test {
    enum class Kind { Gold, Tank, Upgrade };
    enum class Leave { Quit, PauseAndKill };

    static constexpr int kGoldBefore = 150;
    static constexpr int kPartsOfLevel10 = 10;
    static constexpr int kFirstTankCost = 100;

    // A new game with four weapons, level 10 reached, coins and gun parts to spend; past the
    // first 3 s.
    void StartARun() {
        scene.reset();
        prefs.DeleteAll();
        Boot();
        Seconds(3.5);
        for (int cell = 0; cell < 4; ++cell) Minions().SpawnMinionExecute(CellAt(cell), 9, 0.f);
        Frames(2);
        Minions().LastUnlockedMinion = 10;
        Wallet().TotalCoins = 1e6;
        Wallet().TotalGold = kGoldBefore;
    }
    void Prestige(Kind kind) {
        switch (kind) {
            case Kind::Gold: {
                auto& gold = *scene->Get<Prestige::GoldPrestige>();
                gold.CalculateGoldAfterPrestige();
                gold.OnClick_Prestige();
                break;
            }
            case Kind::Tank: scene->Get<Prestige::StarsPrestige>()->OnClick_CompletelyRestartGame(); break;
            case Kind::Upgrade: {
                auto& upgrade = *scene->Get<Prestige::UpgradePrestige>();
                upgrade.OnClick_OpenPanel();
                upgrade.OnVideoWatched();
                break;
            }
        }
    }
    void GoAway(Leave leave) {
        if (leave == Leave::Quit)
            Restart();
        else
            KillAfterPause();
    }
    int MinionsOnBoard() const {
        int n = 0;
        for (int i = 0; i < 16; ++i) n += static_cast<int>(CellAt(i).Minions().size());
        return n;
    }
};

TEST_F(SavePrestigeTest, APrestigeIsSavedWholeWhenTheGameGoesAwayWhileTheBoardClears) {
    using K = Kind;
    using L = Leave;
    for (K kind : {K::Gold, K::Tank, K::Upgrade})
        for (L leave : {L::Quit, L::PauseAndKill})
            for (double at : {0.1, 0.45, 0.8}) {
                SCOPED_TRACE(testing::Message() << "prestige " << static_cast<int>(kind) << ", leave "
                                                << static_cast<int>(leave) << ", at " << at << " s");
                StartARun();
                Prestige(kind);
                // A weapon that lands inside the window (a box opened meanwhile) goes as well.
                Seconds(at);
                if (at > Prestige::kFirstRemoval) Minions().SpawnMinionExecute(CellAt(6), 4, 0.f);
                Frames(1);
                GoAway(leave);
                Seconds(1.5);  // the late cells are placed after a second

                EXPECT_EQ(MinionsOnBoard(), 0);
                EXPECT_EQ(prefs.GetInt("AllMinionsCount"), 0);
                EXPECT_EQ(Minions().LastUnlockedMinion, 0);
                // The tank forces no coins to zero: what the weapons made before they left stays.
                if (kind != K::Tank) {
                    EXPECT_EQ(prefs.GetString("TotalCoins"), platform::StoredDouble::ToText(0));
                }
                switch (kind) {
                    case K::Gold: EXPECT_EQ(Wallet().TotalGold, kGoldBefore + kPartsOfLevel10); break;
                    case K::Tank:
                        EXPECT_EQ(Wallet().TotalGold, kGoldBefore - kFirstTankCost);
                        EXPECT_EQ(Wallet().TotalStars, 1);
                        break;
                    case K::Upgrade:
                        EXPECT_EQ(scene->Get<Prestige::UpgradePrestige>()->prestigesCounter, 1);
                        EXPECT_EQ(Wallet().TotalGold, kGoldBefore);
                        break;
                }
                EXPECT_TRUE(Errors().empty()) << Errors().front();
            }
}

// The prestige is in the store as soon as it is paid: the board it empties included.
TEST_F(SavePrestigeTest, APrestigeIsWrittenThroughAtOnce) {
    StartARun();
    const int saves = prefs.SaveCount();
    Prestige(Kind::Tank);
    EXPECT_EQ(prefs.SaveCount(), saves + 1);
    EXPECT_EQ(prefs.GetInt("TotalStars"), 1);
    EXPECT_EQ(prefs.GetInt("AllMinionsCount"), 0);
    EXPECT_EQ(prefs.GetInt("LastUnlockedMinion"), 0);
    Seconds(1.5);
    EXPECT_EQ(MinionsOnBoard(), 0);
    // Once the board is cleared the weapons that arrive are saved again.
    Minions().SpawnMinionExecute(CellAt(2), 1, 0.f);
    Frames(1);
    ASSERT_TRUE(Saver().SaveToPreferences());
    EXPECT_EQ(prefs.GetInt("AllMinionsCount"), 1);
}

// The premium prestige resets nothing: the tickets it costs and the gun parts it pays are stored
// together, whichever way the game goes away.
TEST_F(SavePrestigeTest, ThePremiumPrestigeKeepsItsTicketsAndGunPartsTogether) {
    for (Leave leave : {Leave::Quit, Leave::PauseAndKill}) {
        StartARun();
        scene->Get<Tickets::Tickets>()->AddTickets(60);
        auto& gold = *scene->Get<Prestige::GoldPrestige>();
        gold.OnClick_OpenPremiumPrestigePanel();
        gold.OnClick_PremiumPrestige();
        EXPECT_EQ(prefs.GetInt("TicketsCount"), 10);
        EXPECT_EQ(prefs.GetInt("TotalGold"), kGoldBefore + kPartsOfLevel10);
        GoAway(leave);
        Seconds(1.5);
        EXPECT_EQ(scene->Get<Tickets::Tickets>()->GetTicketsCount(), 10);
        EXPECT_EQ(Wallet().TotalGold, kGoldBefore + kPartsOfLevel10);
        EXPECT_EQ(MinionsOnBoard(), 4) << "the premium prestige keeps the weapons";
    }
}

}  // namespace
