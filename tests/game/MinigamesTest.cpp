#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <limits>
#include <vector>

#include "ProgressionFixture.hpp"
#include "ads/ArrowCollect.hpp"
#include "core/Cell.hpp"
#include "minigames/PickABox.hpp"
#include "minigames/Pinata.hpp"
#include "minigames/ThrowingKnifes.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/StoredDouble.hpp"
#include "progression/UpgradeBase.hpp"

namespace {

struct MinigamesFixture : ProgressionFixture {
    explicit MinigamesFixture(bool simulateAds = true) : ProgressionFixture(simulateAds) { Seconds(1); }

    Pinata::Pinata& pinata() { return *scene.Get<Pinata::Pinata>(); }
    ThrowingKnifesManager& knives() { return *scene.Get<ThrowingKnifesManager>(); }
    PickABoxMinigame::Game& pick() { return *scene.Get<PickABoxMinigame::Game>(); }
    PickABoxMinigame::CoinsReward& pickReward() {
        return *dynamic_cast<PickABoxMinigame::CoinsReward*>(pick().reward);
    }

    // Runs the pinata's timer out and lets it appear.
    void PinataNow() {
        pinata().pinataTimer->currTimer = pinata().pinataTimer->timer;
        Frames(2);
    }
    void BreakPinata() {
        PinataNow();
        for (int i = 0; i < Pinata::Pinata::kTapsToBreak; ++i) pinata().OnTap_Pinata();
        Seconds(3);  // the cards have flipped and may be closed
    }
    float MusicPitch() {
        auto* sound = scene.Get<SoundManager>();
        return audio.Pitch(sound->MusicSource());
    }
    double WeaponsPrice() {
        Upgrades::UpgradeBase* weapons = upgrades().At(Upgrades::kBetterBoxesPosition);
        double price = weapons->BasePrice;
        for (int i = 0; i < weapons->CurrentLevel; ++i) price *= weapons->PriceMultiplier;
        return price;
    }
    double StoredCoins() {
        return platform::StoredDouble::Parse(prefs.GetString("TotalCoins")).value_or(-1);
    }
    int BoxesOnBoard(std::string_view kind) {
        int n = 0;
        for (const Cell* cell : scene.Get<Map>()->Cells)
            if (const CellItem* item = cell->Item(); item && item->ItemKind() == kind) ++n;
        return n;
    }
};

TEST(PinataTest, TheSeventhTapBreaksItAndLaterTapsAreIgnored) {
    MinigamesFixture f;
    f.PinataNow();
    ASSERT_TRUE(f.pinata().IsShowing());
    for (int tap = 1; tap <= 9; ++tap) {
        f.pinata().OnTap_Pinata();
        EXPECT_EQ(f.pinata().tapCounter, std::min(tap, 7)) << "tap " << tap;
        EXPECT_EQ(f.pinata().canTap, tap < 7) << "tap " << tap;
        if (tap < 7) {
            EXPECT_EQ(f.pinata().pinataImage->image->sprite, "pinata_" + std::to_string(tap));
        }
    }
    EXPECT_TRUE(f.pinata().explosion->ActiveSelf());
    EXPECT_FALSE(f.pinata().canCloseEffect);  // closing waits 1.5 s
    f.Seconds(3);
    EXPECT_TRUE(f.pinata().CardsShown());
    EXPECT_TRUE(f.pinata().canCloseEffect);
}

TEST(PinataTest, ItWaitsForOpenPanelsAndTheIntervalComesFromTheStormsUpgrade) {
    MinigamesFixture f;
    EXPECT_FLOAT_EQ(f.pinata().pinataTimer->timer, 180.f);  // the first storm interval
    f.gold().OnClick_OpenPrestigePanel();
    f.PinataNow();
    EXPECT_FALSE(f.pinata().IsShowing());
    EXPECT_TRUE(f.pinata().allowToStartEffect);
    f.gold().OnClick_ClosePrestigePanel();
    f.Frames(2);
    EXPECT_TRUE(f.pinata().IsShowing());

    // Without the upgrade nothing sets the interval.
    GameFixture bare;
    auto& pinata = bare.scene.Add<Pinata::Pinata>();
    pinata.pinataTimer = &bare.scene.Add<Pinata::Timer>();
    bare.Seconds(1);
    EXPECT_FLOAT_EQ(pinata.pinataTimer->timer, 300000.f);
}

// Taking the reward or doubling it by video: gems, then the game clock at twice the rate for
// 20 or 40 real seconds. A video pays once, whatever else the player taps meanwhile.
TEST(PinataTest, TheRewardSpeedsTheGameUpForRealSeconds) {
    struct Case {
        bool video;
        double gems;
        double realSeconds;
    };
    for (const Case c : {Case{false, 10, 20}, Case{true, 20, 40}}) {
        MinigamesFixture f;
        f.BreakPinata();
        const double gems = f.wallet().TotalGems;
        if (c.video) {
            f.pinata().OnClick_WatchVideoToDoublePinata();
            f.Frames(2);
            f.pinata().OnClick_TapToContinue();                 // the cards still show for a second
            f.pinata().videoWatchedEffect->OnClick_CloseEffect();  // the panel's own close button
            f.pinata().VideoWatched();                          // a reward delivered twice
        } else {
            f.pinata().OnClick_TapToContinue();
            f.pinata().OnClick_TapToContinue();
        }
        EXPECT_EQ(f.wallet().TotalGems, gems + c.gems) << c.video;
        EXPECT_TRUE(f.pinata().IsActivated());
        f.Frames(1);
        EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 2.f);
        EXPECT_FLOAT_EQ(f.MusicPitch(), 1.5f);

        // Production and the box timer follow the game clock: twice the game seconds.
        const double gameStart = f.scene.GetTime().time;
        f.Seconds(c.realSeconds - 0.5);
        EXPECT_TRUE(f.pinata().IsActivated()) << c.video;
        EXPECT_EQ(f.TextAt("Canvas/PinataTimer"), "1");
        EXPECT_NEAR(f.scene.GetTime().time - gameStart, 2 * (c.realSeconds - 0.5), 0.1);
        f.Seconds(1);
        EXPECT_FALSE(f.pinata().IsActivated()) << c.video;
        EXPECT_EQ(f.TextAt("Canvas/PinataTimer"), "");  // the countdown goes with it
        EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 1.f);
        EXPECT_FLOAT_EQ(f.MusicPitch(), 1.f);
        // The next pinata counts from the end of the speed-up, at the second storm interval.
        EXPECT_LT(f.pinata().pinataTimer->currTimer, 1.f);
        EXPECT_FALSE(f.pinata().pinataTimer->effectActivated);
        EXPECT_FLOAT_EQ(f.pinata().pinataTimer->timer, 240.f);
    }
}

TEST(PinataTest, AVideoDuringTheSpeedUpHandsTheClockBackAndLeavingTheSceneEndsIt) {
    MinigamesFixture f;
    f.BreakPinata();
    f.pinata().OnClick_TapToContinue();
    f.Frames(1);
    f.adsManager().ShowRewardedVideo(Ads::VideoType::LevelUp);  // its end sets the normal rate
    f.Frames(3);
    EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 2.f);

    f.scene.Destroy(f.pinata());
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.scene.GetTime().timeScale, 1.f);
    EXPECT_FLOAT_EQ(f.MusicPitch(), 1.f);
}

TEST(PinataTest, AnUntouchedHeadBoxVanishesAndATappedOneStartsThePinata) {
    MinigamesFixture f(/*simulateAds=*/false);
    f.pinata().pinataTimer->effectActivated = true;  // the timer fired and dropped the box
    f.pinata().DropPinataHead();
    ASSERT_NE(f.pinata().HeadBox(), nullptr);
    EXPECT_EQ(f.BoxesOnBoard("pinata_head"), 1);
    f.Seconds(19.5);
    EXPECT_NE(f.pinata().HeadBox(), nullptr);
    f.Seconds(1.5);
    EXPECT_EQ(f.pinata().HeadBox(), nullptr);
    EXPECT_EQ(f.BoxesOnBoard("pinata_head"), 0);
    EXPECT_TRUE(f.scene.Get<Map>()->IsFreeCellAvailable());
    f.Seconds(400);  // the cycle waits for a restart
    EXPECT_FALSE(f.pinata().IsShowing());

    MinigamesFixture tapped(/*simulateAds=*/false);
    tapped.pinata().DropPinataHead();
    ASSERT_NE(tapped.pinata().HeadBox(), nullptr);
    tapped.pinata().HeadBox()->OnClick_Unbox();  // no video: the pinata at once
    tapped.Frames(1);
    EXPECT_TRUE(tapped.pinata().IsShowing());
    EXPECT_EQ(tapped.BoxesOnBoard("pinata_head"), 0);
}

// An upgrade prestige takes a head box off the board; one still waiting for a free cell drops
// onto the emptied board rather than being lost for the rest of the run.
TEST(PinataTest, APrestigeClearsTheHeadBoxButNotOneWaitingForACell) {
    MinigamesFixture f(/*simulateAds=*/false);
    f.pinata().DropPinataHead();
    ASSERT_NE(f.pinata().HeadBox(), nullptr);
    f.pinata().DestroyHeadBox();
    f.Frames(1);
    EXPECT_EQ(f.pinata().HeadBox(), nullptr);
    EXPECT_EQ(f.BoxesOnBoard("pinata_head"), 0);

    for (Cell* cell : f.scene.Get<Map>()->Cells) cell->IsEmpty = false;  // a full board
    f.pinata().DropPinataHead();
    EXPECT_EQ(f.pinata().HeadBox(), nullptr);
    f.pinata().DestroyHeadBox();
    for (Cell* cell : f.scene.Get<Map>()->Cells) cell->IsEmpty = true;  // the prestige empties it
    f.Seconds(5.5);
    EXPECT_NE(f.pinata().HeadBox(), nullptr);
}

TEST(PinataTest, TheSimpleVersionGoesThroughTheHeadBoxAndPaysThreeHundredSecondsOfCoins) {
    MinigamesFixture f(/*simulateAds=*/false);
    f.scene.Get<SimpleVersion>()->Enabled = true;
    f.wallet().CoinsSec = 1000;
    f.PinataNow();
    EXPECT_FALSE(f.pinata().IsShowing());
    ASSERT_NE(f.pinata().HeadBox(), nullptr);
    f.pinata().HeadBox()->OnClick_Unbox();
    f.Frames(1);
    ASSERT_TRUE(f.pinata().IsShowing());
    for (int i = 0; i < Pinata::Pinata::kTapsToBreak; ++i) f.pinata().OnTap_Pinata();
    f.Seconds(3);
    EXPECT_EQ(f.TextAt("Canvas/PinataScreen/Card1/CoinsLabel"), "300.00 K");
    const double coins = f.wallet().TotalCoins;
    f.pinata().OnClick_TapToContinue();
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, coins + 300000);
}

// The simple version's coins are owed from the breaking tap: production that changes before the
// take changes neither the card nor the payment.
TEST(PinataTest, TheSimpleVersionsCoinsAreThoseOfTheBreakingTap) {
    MinigamesFixture f(/*simulateAds=*/false);
    f.scene.Get<SimpleVersion>()->Enabled = true;
    f.wallet().CoinsSec = 1000;
    f.PinataNow();
    ASSERT_NE(f.pinata().HeadBox(), nullptr);
    f.pinata().HeadBox()->OnClick_Unbox();
    f.Frames(1);
    for (int i = 0; i < Pinata::Pinata::kTapsToBreak; ++i) f.pinata().OnTap_Pinata();
    f.wallet().CoinsSec = 2000;
    f.Seconds(3);
    EXPECT_EQ(f.TextAt("Canvas/PinataScreen/Card1/CoinsLabel"), "300.00 K");
    const double coins = f.wallet().TotalCoins;
    f.pinata().OnClick_TapToContinue();
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, coins + 300000);
}

// A broken pinata's take is the player's from the breaking tap on: going to the background takes
// it for them (gems and the speed-up, the cards gone, no second take); a quit credits and saves the
// gems once.
TEST(PinataTest, ABrokenPinataIsTakenOnceWhenTheGameGoesAwayFirst) {
    for (bool quit : {false, true}) {
        MinigamesFixture f;
        f.Seconds(3);  // past the start-up's refusal to save
        f.PinataNow();
        for (int i = 0; i < Pinata::Pinata::kTapsToBreak; ++i) f.pinata().OnTap_Pinata();
        ASSERT_TRUE(f.pinata().RewardOwed());
        const double gems = f.wallet().TotalGems;
        if (quit) {
            f.scene.SendApplicationQuit();
            f.scene.SendApplicationQuit();
            EXPECT_EQ(f.wallet().TotalGems, gems + Pinata::Pinata::kGems);
            EXPECT_EQ(f.prefs.GetInt("TotalGems"), static_cast<int>(gems) + Pinata::Pinata::kGems);
            continue;
        }
        f.scene.SendApplicationPause(true);  // before the cards have even turned up
        EXPECT_EQ(f.wallet().TotalGems, gems + Pinata::Pinata::kGems);
        f.scene.SendApplicationPause(false);
        f.Seconds(3);
        EXPECT_FALSE(f.pinata().IsShowing());
        EXPECT_FALSE(f.pinata().CardsShown());
        EXPECT_FALSE(f.pinata().canCloseEffect);
        EXPECT_TRUE(f.pinata().IsActivated()) << "the speed-up runs";
        f.pinata().OnClick_TapToContinue();
        f.pinata().VideoWatched();
        EXPECT_EQ(f.wallet().TotalGems, gems + Pinata::Pinata::kGems);
    }
}

TEST(KnivesTest, DamageClimbsOneStepPerHundredHealth) {
    const std::vector<std::pair<int, int>> ladder{{0, 10},      {99, 10},    {100, 20},   {899, 90},
                                                  {900, 100},   {999, 100},  {1000, 100}, {1099, 100},
                                                  {3099, 300},  {3100, 310}, {10010, 1000}};
    for (auto [health, damage] : ladder) EXPECT_EQ(ThrowingKnifesManager::CalcDmg(health), damage) << health;
}

TEST(KnivesTest, EnemiesRunDownTheMinionListAndStartOverAtItsEnd) {
    const std::vector<std::pair<int, int>> cases{{0, 504}, {1, 503}, {504, 0}, {505, 504}, {1011, 503}};
    for (auto [enemy, index] : cases) EXPECT_EQ(ThrowingKnifesManager::EnemyIndex(enemy), index) << enemy;
}

TEST(KnivesTest, BoxesComeAtLevelThreeAndEveryThirdLevelAndDoNotStack) {
    for (auto [level, drops] : std::vector<std::pair<int, bool>>{
             {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {7, false}, {8, true}, {11, true}})
        EXPECT_EQ(ThrowingKnifesBoxSpawner::TriggersAt(level), drops) << level;

    MinigamesFixture f;
    auto& spawner = *f.scene.Get<ThrowingKnifesBoxSpawner>();
    spawner.OnNewMinionDiscovered(3);
    spawner.OnNewMinionDiscovered(5);
    f.Seconds(5);
    EXPECT_EQ(f.BoxesOnBoard("knives_box"), 1);
    EXPECT_TRUE(spawner.RetryPending());
    spawner.BoxOnBoard()->OnClick_OpenPanel();
    EXPECT_TRUE(f.knives().IsOpen());
    f.Seconds(2.1);
    EXPECT_EQ(f.BoxesOnBoard("knives_box"), 1);
    EXPECT_FALSE(spawner.RetryPending());
}

TEST(KnivesTest, LevelThreeBeatsTheFirstEnemyInOneThrowAndTheNextIsStronger) {
    MinigamesFixture f;
    f.minions().LastUnlockedMinion = 3;
    f.knives().OpenPanel();
    EXPECT_EQ(f.knives().playerHealth, 35);
    EXPECT_EQ(f.knives().enemyHealth, 10);
    EXPECT_EQ(f.TextAt("Canvas/KnivesPanel/Window/KnivesLeft"), "15");
    const double coins = f.wallet().TotalCoins;
    f.knives().OnClick_Tap();
    f.Seconds(0.5);
    EXPECT_TRUE(f.knives().Won());
    EXPECT_EQ(f.knives().tapsCounter, 14);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, coins + f.WeaponsPrice() / 15);
    EXPECT_EQ(f.prefs.GetInt("CurrentEnemy"), 1);
    EXPECT_EQ(f.knives().enemyImage->image->sprite, "minion_dead_504");

    f.knives().OpenPanel();  // the next-fight button
    EXPECT_EQ(f.knives().enemyHealth, 20);
    EXPECT_EQ(f.knives().enemyImage->image->sprite, "minion_503");
    EXPECT_FALSE(f.knives().Won());
}

TEST(KnivesTest, ABothSidesFallingThrowIsALossAndTheArrowVideoPaysOnce) {
    MinigamesFixture f;
    f.minions().LastUnlockedMinion = 0;  // 5 health against the enemy's 10 damage, and 10 back
    f.knives().OpenPanel();
    f.knives().OnClick_Tap();
    f.Seconds(0.5);
    EXPECT_TRUE(f.knives().Lost());
    EXPECT_LE(f.knives().currentEnemyHealth, 0);
    EXPECT_EQ(f.prefs.GetInt("CurrentEnemy"), 0);
    EXPECT_TRUE(f.knives().loosePanel->ActiveSelf());

    f.Seconds(0.7);
    f.knives().OnClick_Watch();
    const int multiplier = f.knives().arrowCollect->multiplier;
    const double coins = f.wallet().TotalCoins;
    f.Seconds(1.5);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, coins + f.WeaponsPrice() / 15 * multiplier);
    EXPECT_FALSE(f.knives().IsOpen());
    f.knives().OnVideoWatched();
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins, coins + f.WeaponsPrice() / 15 * multiplier);
}

// A tap just after the arrow crossed into the next zone pays that zone, the one the label shows.
TEST(KnivesTest, TheConsolationPaysTheMultiplierItsLabelShowed) {
    MinigamesFixture f;
    f.minions().LastUnlockedMinion = 0;
    f.knives().OpenPanel();
    f.knives().OnClick_Tap();
    f.Seconds(0.5);  // lost at 0.25 s; the arrow swings from 60 towards 120 since
    ASSERT_TRUE(f.knives().Lost());
    engine::Node* arrow = f.knives().arrowCollect->rotator->rotator;
    arrow->rotation = 95.5f;  // x4 now, x3 after this frame's swing
    f.Frames(1);
    ASSERT_GT(arrow->rotation, 96);
    const std::string shown = f.TextAt("Canvas/KnivesPanel/Window/LosePanel/ArrowScale/Multiplier");
    EXPECT_EQ(shown, "X3");
    f.knives().OnClick_Watch();
    EXPECT_EQ(f.knives().arrowCollect->multiplier, 3);
    EXPECT_EQ(f.TextAt("Canvas/KnivesPanel/Window/LosePanel/ArrowScale/Multiplier"), shown);
    const double coins = f.wallet().TotalCoins;
    f.Seconds(1.5);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - coins, f.WeaponsPrice() / 15 * 3);
}

// However large a stored count of wins is, the enemy's health is a whole number and a win keeps
// the count where it is.
TEST(KnivesTest, AHugeStoredEnemyCountStaysInRange) {
    for (auto [stored, enemy] : std::vector<std::pair<int, int>>{
             {std::numeric_limits<int>::max(), ThrowingKnifesManager::kMaxEnemy}, {-5, 0}}) {
        MinigamesFixture f;
        f.prefs.SetInt("CurrentEnemy", stored);
        f.minions().LastUnlockedMinion = 3;
        f.knives().OpenPanel();
        EXPECT_EQ(f.knives().currentEnemy, enemy) << stored;
        EXPECT_EQ(f.knives().enemyHealth, 10 * enemy + 10) << stored;
        f.knives().currentEnemyHealth = 1;
        f.knives().currentPlayerHealth = 1'000'000'000;  // outlives the enemy's blow
        f.knives().OnClick_Tap();
        f.Seconds(0.5);
        ASSERT_TRUE(f.knives().Won()) << stored;
        EXPECT_EQ(f.prefs.GetInt("CurrentEnemy"), std::min(enemy + 1, ThrowingKnifesManager::kMaxEnemy));
    }
}

TEST(KnivesTest, OutOfKnivesTheTapDoesNothingAndExitStillCloses) {
    MinigamesFixture f;
    f.minions().LastUnlockedMinion = 3;
    f.knives().OpenPanel();
    f.knives().currentPlayerHealth = f.knives().currentEnemyHealth = 1'000'000;
    for (int i = 0; i < 16; ++i) {
        f.knives().OnClick_Tap();
        f.Seconds(0.3);
    }
    EXPECT_EQ(f.knives().tapsCounter, 0);
    EXPECT_EQ(f.knives().currentEnemyHealth, 1'000'000 - 15 * f.knives().playerDmg);
    f.scene.Find("Canvas/KnivesPanel/Window/ExitButton")->button->onClick.front()();
    EXPECT_FALSE(f.knives().IsOpen());
}

TEST(KnivesTest, AThrowCutShortByClosingDoesNotReachTheNextFight) {
    MinigamesFixture f;
    f.minions().LastUnlockedMinion = 3;
    f.knives().OpenPanel();
    f.knives().OnClick_Tap();
    f.knives().OnClick_Close();
    f.knives().OpenPanel();
    f.Seconds(0.5);
    EXPECT_EQ(f.knives().currentPlayerHealth, 35);
    EXPECT_EQ(f.knives().currentEnemyHealth, 10);
    EXPECT_TRUE(f.knives().canTap);
}

std::vector<double> Amounts(PickABoxMinigame::Game& game) {
    std::vector<double> amounts;
    for (auto* box : game.boxesLst) amounts.push_back(std::any_cast<double>(box->GetRewardValue()));
    return amounts;
}

TEST(PickABoxTest, BoxesHoldFortySecondsOfProductionAndTenMoreEach) {
    for (auto [coinsSec, expected] : std::vector<std::pair<double, std::vector<double>>>{
             {100, {4000, 5000, 6000, 7000}}, {0, {0, 0, 0, 0}}}) {
        MinigamesFixture f;
        f.wallet().CoinsSec = coinsSec;
        f.pick().Open();
        std::vector<double> amounts = Amounts(f.pick());
        std::vector<double> sorted = amounts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expected);
    }
    // The places are shuffled: some seed puts them out of order.
    bool shuffled = false;
    for (std::uint64_t seed = 1; seed < 6 && !shuffled; ++seed) {
        MinigamesFixture f;
        f.scene.GetRandom().Seed(seed);
        f.wallet().CoinsSec = 100;
        f.pick().Open();
        shuffled = Amounts(f.pick()) != std::vector<double>{4000, 5000, 6000, 7000};
    }
    EXPECT_TRUE(shuffled);
}

TEST(PickABoxTest, ThePickPaysOnceOrThreeTimesByVideo) {
    for (bool triple : {false, true}) {
        MinigamesFixture f;
        f.wallet().CoinsSec = 100;
        f.pick().Open();
        const double picked = std::any_cast<double>(f.pick().boxesLst[2]->GetRewardValue());
        f.pick().boxesLst[2]->OnPick();
        f.pick().boxesLst[1]->OnPick();  // one pick a game
        f.Seconds(1);
        if (triple) {
            f.pickReward().OnClick_Watch();
            f.Frames(2);
            f.pickReward().OnVideoWatched();  // a second delivery of the same video
        }
        const double coins = f.wallet().TotalCoins;
        f.pickReward().OnClick_Close();
        f.pickReward().OnClick_Close();
        f.Seconds(4);
        EXPECT_NEAR(f.wallet().TotalCoins - coins, picked * (triple ? 3 : 1), 1e-6) << triple;
        EXPECT_FALSE(f.pick().IsOpen());
    }
}

// The picked coins are the player's from the pick on: going to the background or quitting before
// the take credits and saves them once; a take after the pause pays only what a triple added.
TEST(PickABoxTest, APickIsCreditedOnceWhenTheGameGoesAwayBeforeTheTake) {
    enum class Then { Quit, PauseThenTake, PauseThenTriple };
    for (Then then : {Then::Quit, Then::PauseThenTake, Then::PauseThenTriple}) {
        SCOPED_TRACE(static_cast<int>(then));
        MinigamesFixture f;
        f.Seconds(3);  // past the start-up's refusal to save
        f.wallet().CoinsSec = 100;
        f.pick().Open();
        const double picked = std::any_cast<double>(f.pick().boxesLst[0]->GetRewardValue());
        ASSERT_GT(picked, 0);
        const double before = f.wallet().TotalCoins;
        f.pick().boxesLst[0]->OnPick();
        if (then == Then::Quit) {
            f.scene.SendApplicationQuit();
            f.scene.SendApplicationQuit();
        } else {
            f.scene.SendApplicationPause(true);
        }
        EXPECT_NEAR(f.wallet().TotalCoins - before, picked, 1e-6);
        EXPECT_NEAR(f.StoredCoins() - before, picked, 1e-6);
        if (then == Then::Quit) continue;
        f.scene.SendApplicationPause(false);
        f.Seconds(1);
        ASSERT_TRUE(f.pick().IsOpen());
        if (then == Then::PauseThenTriple) {
            f.pickReward().OnClick_Watch();
            f.Frames(2);
        }
        f.pickReward().OnClick_Close();
        f.Seconds(4);
        EXPECT_NEAR(f.wallet().TotalCoins - before, picked * (then == Then::PauseThenTriple ? 3 : 1), 1e-6);
        EXPECT_FALSE(f.pick().IsOpen());
    }
}

TEST(PickABoxTest, AGiftBoxOpensThePanelOnceTheMinionsProduce) {
    MinigamesFixture f;
    auto& spawner = *f.scene.Get<PickABoxMinigame::GiftBoxSpawner>();
    spawner.currTimer = spawner.interval;
    f.Seconds(5);
    EXPECT_EQ(f.BoxesOnBoard("pick_a_box"), 0);  // nothing to share out yet
    f.wallet().CoinsSec = 10;
    f.Seconds(2.5);
    ASSERT_NE(spawner.BoxOnBoard(), nullptr);
    spawner.BoxOnBoard()->OnClick_Open();
    EXPECT_TRUE(f.pick().IsOpen());
    f.Frames(1);
    EXPECT_EQ(f.BoxesOnBoard("pick_a_box"), 0);
    EXPECT_FLOAT_EQ(spawner.currTimer, static_cast<float>(f.scene.GetTime().deltaTime));
}

}  // namespace
