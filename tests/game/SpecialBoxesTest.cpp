#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsFixture.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/Clicker.hpp"
#include "core/Discoveries.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Minion.hpp"
#include "core/ProductionFactors.hpp"
#include "events/RewardManagers.hpp"
#include "events/special/DiscoBomb.hpp"
#include "events/special/DiscoRaysEffect.hpp"
#include "events/special/GoldenBoxManager.hpp"
#include "events/special/TwoInOne.hpp"
#include "events/special/WeaponBoxManager.hpp"
#include "events/special/WeaponsBoxSpawner.hpp"
#include "events/special/WeaponsDelivery.hpp"
#include "minigames/Pinata.hpp"
#include "persistence/SoundManager.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

using GameEvents::EventType;
using GameEvents::GameEventObject;

// The whole game scene with the special boxes, and the few moves their tests repeat.
struct SpecialFixture : EventsFixture {
    // The plain box drop stays off: only the special boxes and their deliveries fill the board.
    SpecialFixture() {
        Get<Clicker>().enabled = false;
        Seconds(0.5);
    }
    void Restart() {
        EventsFixture::Restart();
        Get<Clicker>().enabled = false;
    }
    int Sent(const std::string& name) {
        int n = 0;
        for (const auto& event : analytics.Events()) n += event.name == name;
        return n;
    }

    GameEvents::WeaponsBoxSpawner& weaponsSpawner() { return Get<GameEvents::WeaponsBoxSpawner>(); }
    GameEvents::WeaponBoxManager& weapons() { return Get<GameEvents::WeaponBoxManager>(); }
    GameEvents::GoldenBoxManager& golden() { return Get<GameEvents::GoldenBoxManager>(); }
    GameEvents::DiscoBombSpawner& bombs() { return Get<GameEvents::DiscoBombSpawner>(); }
    GameEvents::DiscoBombManager& disco() { return Get<GameEvents::DiscoBombManager>(); }
    VideoWatchedEffect& rewardPanel() { return Get<VideoWatchedEffect>(); }
    std::string RewardText() { return rewardPanel().text->text->text; }

    // The reward panel may close 0.5 s after it opened.
    void CloseRewardPanel() {
        Seconds(0.6);
        rewardPanel().OnClick_Close();
    }
    int Minions() { return static_cast<int>(map().MinionsOnMap().size()); }
    int MinionsOfLevel(int level) {
        int n = 0;
        for (const Minion* m : map().MinionsOnMap()) n += m->Index == level;
        return n;
    }
    // Every cell holds a minion of its own level (no equal pair), leaving `free` cells empty.
    void FillBoard(int free = 0) {
        for (int i = 0; i + free < 16; ++i) Get<MinionsManager>().SpawnMinionExecute(*map().CellAt(i), i + 10, 0.f);
        Frames(2);
    }
    void EmptyCell(int index) {
        Cell& cell = *map().CellAt(index);
        for (Minion* m : cell.Minions()) scene->Destroy(*m->GetNode());
        Frames(1);
        cell.IsEmpty = true;
    }
    GameEventObject* BoxOf(EventType type) {
        for (const auto& c : scene->Components())
            if (auto* box = dynamic_cast<GameEventObject*>(c.get());
                box && !box->IsDestroyed() && !box->IsRemoved() && box->gameEvent.eventType == type)
                return box;
        return nullptr;
    }
    void SetBoxLevel(int level) { Get<Upgrades::UpgradesManager>().At(Upgrades::kBetterBoxesPosition)->CurrentLevel = level; }
    void UsedFirstBox() { prefs.SetInt(GameEvents::WeaponsDelivery::kUsedBeforeKey, 1); }
};

TEST(WeaponsBox, TheThirdSixthAndNinthVideoBoxAreGoldenAndLiveSixtySeconds) {
    SpecialFixture f;
    f.UsedFirstBox();
    f.Get<GameEvents::GameEvents>().DestroyBoxTimer = 20;
    std::vector<bool> golden;
    std::vector<float> lifetimes;
    for (int i = 0; i < 9; ++i) {
        GameEventObject* box = f.weaponsSpawner().Drop();
        ASSERT_NE(box, nullptr);
        golden.push_back(box->isGolden);
        lifetimes.push_back(box->GetNode()->GetComponent<GameEvents::DestroyBoxSlider>()->total);
        EXPECT_EQ(box->GetNode()->image->sprite, box->isGolden ? "golden_weapon_box" : "bonus_box_weapon_box");
        box->RemoveObject();
        f.Seconds(1);
    }
    EXPECT_EQ(golden, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
    EXPECT_EQ(lifetimes, (std::vector<float>{20, 20, 60, 20, 20, 60, 20, 20, 60}));
    // The count goes on after a restart from where it was stored.
    f.weaponsSpawner().Drop()->RemoveObject();
    f.Restart();
    EXPECT_EQ(f.golden().normalWeaponsDroppedCount, 1);
}

// Without a video the box neither drops nor opens; with one the free first box opens its panel.
TEST(WeaponsBox, TheFreeFirstBoxNeedsAVideoToDropAndToBeTapped) {
    SpecialFixture f;
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Unavailable);
    f.weaponsSpawner().FirstDrop();
    f.Seconds(5);
    EXPECT_EQ(f.BoxOf(EventType::WeaponBox), nullptr);
    EXPECT_GE(f.weaponsSpawner().attempts, 2);  // tried on its 2 s rhythm

    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Watched);
    f.Seconds(2.1);
    GameEventObject* box = f.BoxOf(EventType::WeaponBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetNode()->image->sprite, "bonus_box_free_weapon_box");
    auto& panel = *f.Get<GameEvents::GameEvents>().panel;
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Unavailable);
    box->OnClick_Unbox();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(box->IsRemoved());
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Watched);
    box->OnClick_Unbox();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(box->IsRemoved());

    // The free button: "+18", then the delivery drops 18 minions at the box level once closed.
    f.Get<GameEvents::GameEvents>().OnClick_GetForFree();
    f.Frames(1);
    EXPECT_EQ(f.RewardText(), "+18 NEW SKINS DROPPING NOW. cool!");
    f.CloseRewardPanel();
    EXPECT_EQ(f.prefs.GetInt("WeaponBoxUsedBefore"), 1);
    f.Seconds(10);
    EXPECT_EQ(f.MinionsOfLevel(0), 16);  // 18 do not fit: the delivery waits for room
    EXPECT_EQ(f.weapons().delivery->LeftToDrop(), 2);
}

// The first box's panel offers one reward: asking for its video closes it.
TEST(WeaponsBox, TheFirstBoxPanelClosesWithItsVideo) {
    SpecialFixture f;
    auto& events = f.Get<GameEvents::GameEvents>();
    events.ShowPanel(f.weaponsSpawner().freeWeaponsBoxPrefab, false);
    events.OnClick_WatchVideo();
    f.Frames(3);
    EXPECT_FALSE(events.panel->ActiveSelf());
    EXPECT_EQ(f.RewardText(), "18 NEW SKINS DROPPING NOW. cool!");
    EXPECT_EQ(f.Sent("weaponbox_shown"), 1);
}

TEST(WeaponsBox, NoBoxWhileTwoEqualPairsAreOnTheBoard) {
    SpecialFixture f;
    for (int cell : {0, 1, 2, 3}) f.Spawn(cell, cell < 2 ? 4 : 5);
    f.weaponsSpawner().FirstDrop();
    f.Seconds(5);
    EXPECT_EQ(f.BoxOf(EventType::WeaponBox), nullptr);
    f.EmptyCell(3);  // one pair left
    f.Seconds(2.1);
    EXPECT_NE(f.BoxOf(EventType::WeaponBox), nullptr);
}

// The spawner no longer gives up on a drop whose cell turns out taken: it tries again 2 s later.
TEST(WeaponsBox, ADropThatFindsNoReallyEmptyCellTriesAgain) {
    SpecialFixture f;
    f.FillBoard();
    f.map().CellAt(5)->IsEmpty = true;  // marked empty, still holding its minion
    ASSERT_TRUE(f.map().IsFreeCellAvailable());
    f.weaponsSpawner().FirstDrop();
    f.Frames(2);
    EXPECT_EQ(f.BoxOf(EventType::WeaponBox), nullptr);
    f.EmptyCell(9);
    f.Seconds(2.1);
    EXPECT_NE(f.BoxOf(EventType::WeaponBox), nullptr);
}

// A second minion that a doubled drop adds counts: the delivery needs one drop fewer.
TEST(WeaponsDelivery, ASecondCopyFromADoubledDropCounts) {
    SpecialFixture f;
    f.weapons().WeaponsToSpawn = 10;
    f.weapons().ShowEffect();
    f.CloseRewardPanel();
    f.Seconds(3);
    const int dropped = f.weapons().delivery->spawnedWeaponCounter;
    ASSERT_GT(dropped, 0);
    hooks::WeaponCameFromDoubleBox(*f.scene);
    EXPECT_EQ(f.weapons().delivery->spawnedWeaponCounter, dropped + 1);
    f.Seconds(10);
    EXPECT_FALSE(f.weapons().delivery->Running());
    EXPECT_EQ(f.Minions(), 9);  // 10 counted, one of them never dropped by the delivery
}

TEST(WeaponsDelivery, AGoldenDeliveryIsThreeLevelsHigherNeverPastTheLast) {
    for (const auto& [boxLevel, golden] : std::vector<std::pair<int, int>>{{0, 3}, {10, 13}, {503, 504}, {504, 504}}) {
        SpecialFixture f;
        f.SetBoxLevel(boxLevel);
        EXPECT_EQ(f.golden().GoldenLevel(), golden) << boxLevel;
    }
    SpecialFixture f;
    f.SetBoxLevel(2);
    GameEventObject* box = f.weaponsSpawner().Drop(GameEvents::WeaponsBoxSpawner::Pick::Golden);
    f.UsedFirstBox();
    box->OnClick_Unbox();  // opens the golden panel; the box stays
    EXPECT_TRUE(f.golden().PanelOpen());
    EXPECT_FALSE(box->IsRemoved());
    EXPECT_EQ(f.golden().description, "OPEN THIS SKIN BOX TO GET INSTANT <color=#FCC62E>+18 EPIC</color> SKINS!");
    EXPECT_EQ(f.golden().descriptionText->text->text, "OPEN THIS SKIN BOX TO GET INSTANT +18 EPIC SKINS!");
    f.golden().OnClick_WatchVideo();
    f.Frames(3);
    EXPECT_FALSE(f.golden().PanelOpen());
    EXPECT_EQ(f.RewardText(), "+18 NEW EPIC SKINS DROPPING NOW. cool!");
    EXPECT_EQ(f.rewardPanel().icon->image->sprite, "minion_5");
    f.CloseRewardPanel();
    EXPECT_TRUE(box->IsRemoved());
    f.Seconds(10);
    EXPECT_EQ(f.MinionsOfLevel(5), 16);
}

// The golden delivery used to end on a board whose free-looking cells were all taken: now it waits.
TEST(WeaponsDelivery, TheGoldenDeliveryWaitsForRoomAsTheNormalOneDoes) {
    SpecialFixture f;
    f.FillBoard();
    f.map().CellAt(2)->IsEmpty = true;  // marked empty, not really empty
    f.golden().OnVideoWatched();
    f.CloseRewardPanel();
    f.Seconds(5);
    EXPECT_TRUE(f.golden().delivery->Running());
    EXPECT_EQ(f.golden().delivery->LeftToDrop(), 18);
    for (int cell = 0; cell < 4; ++cell) f.EmptyCell(cell);
    f.Seconds(5);
    EXPECT_EQ(f.golden().delivery->LeftToDrop(), 14);
}

// What is left of a delivery, granted or running, comes after a quit; the golden one at its level.
TEST(WeaponsDelivery, AQuitKeepsWhatIsLeftToDropAndItsLevel) {
    SpecialFixture f;
    f.SetBoxLevel(4);
    f.weapons().WeaponsToSpawn = 6;
    f.golden().OnVideoWatched();
    f.CloseRewardPanel();
    f.Seconds(2.3);  // 1 s wait, then one minion every 0.4 s
    const int left = f.golden().delivery->LeftToDrop();
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 6);
    f.weapons().ShowEffect();  // a second reward, its panel still open at the quit
    f.Frames(3);
    f.Restart();
    EXPECT_EQ(f.prefs.GetInt(GameEvents::GoldenBoxManager::kLeftKey), left);
    EXPECT_EQ(f.prefs.GetInt(GameEvents::WeaponBoxManager::kLeftKey), 6);
    f.SetBoxLevel(0);
    f.Seconds(16);
    EXPECT_FALSE(f.golden().delivery->Running());
    EXPECT_EQ(f.golden().delivery->spawnedWeaponCounter, left);
    EXPECT_EQ(f.MinionsOfLevel(7), 6);  // before and after the restart, all at 4 + 3
    EXPECT_EQ(f.MinionsOfLevel(0), 6);  // the weapons box's delivery at the box level of now
    EXPECT_EQ(f.prefs.GetInt(GameEvents::GoldenBoxManager::kLeftKey), 0);
}

TEST(WeaponsDelivery, EveryPrestigeStopsARunningDelivery) {
    SpecialFixture f;
    f.weapons().ShowEffect();
    f.CloseRewardPanel();
    f.Seconds(2);
    ASSERT_TRUE(f.weapons().delivery->Running());
    PrestigeListeners::Of(*f.scene).Run(*f.scene, PrestigeKind::Tanks, PrestigeMoment::RunReset);
    EXPECT_FALSE(f.weapons().delivery->Running());
    EXPECT_EQ(f.prefs.GetInt(GameEvents::WeaponBoxManager::kLeftKey), 0);
}

TEST(DiscoBomb, SwitchedOffItStartsWithTheFourthMinionOrAfterABombNotWithTheScene) {
    EventsFixture f;
    ASSERT_TRUE(f.Apply(R"("instant_bonus_boogiebomb": "false")"));
    f.prefs.SetInt("HideKnownWeapon", 0);
    auto& minions = f.Get<MinionsManager>();
    minions.LastUnlockedMinion = 5;
    auto& bombs = f.Get<GameEvents::DiscoBombSpawner>();
    f.Seconds(5);
    EXPECT_FALSE(bombs.timerStarted);
    Discoveries::Of(*f.scene).Run(*f.scene, 3);
    EXPECT_TRUE(bombs.timerStarted);
    EXPECT_FLOAT_EQ(bombs.timer, 45);

    bombs.timerStarted = false;
    auto& disco = f.Get<GameEvents::DiscoBombManager>();
    disco.StartEffect(1);
    f.Seconds(1.5);
    EXPECT_FALSE(disco.EffectEnabled);
    EXPECT_TRUE(bombs.timerStarted);

    // Switched on, a player past the fourth minion has the countdown from the start.
    EventsFixture g;
    g.Get<MinionsManager>().LastUnlockedMinion = 3;
    g.Seconds(4.5);
    EXPECT_TRUE(g.Get<GameEvents::DiscoBombSpawner>().timerStarted);
}

TEST(DiscoBomb, DoublesSpeedAndProductionForFifteenRealSecondsThenEndsCleanly) {
    SpecialFixture f;
    auto& disco = f.disco();
    disco.OnVideoWatched();
    f.Frames(1);
    EXPECT_EQ(f.RewardText(), "x2 TIME BOOST \nx2 PROFIT BOOST \nfor 15 seconds!");
    EXPECT_EQ(f.Sent("boogiebomb_shown"), 1);
    f.CloseRewardPanel();
    EXPECT_TRUE(disco.EffectEnabled);
    EXPECT_EQ(f.scene->GetTime().timeScale, 2);
    EXPECT_EQ(ProductionFactors::Of(*f.scene).Factor(*f.scene, "disco bomb"), 2);
    EXPECT_TRUE(disco.discoRaysEffect->Running());
    EXPECT_EQ(f.audio.Pitch(f.Get<SoundManager>().MusicSource()), 1.5f);
    // Real seconds: the game clock runs twice as fast.
    double real = 0;
    while (disco.EffectEnabled && real < 20) {
        f.scene->Tick(EventsFixture::kFrame);
        real += EventsFixture::kFrame;
    }
    EXPECT_NEAR(real, 15, 0.1);
    EXPECT_EQ(f.scene->GetTime().timeScale, 1);
    EXPECT_EQ(ProductionFactors::Of(*f.scene).Factor(*f.scene, "disco bomb"), 1);
    EXPECT_EQ(f.audio.Pitch(f.Get<SoundManager>().MusicSource()), 1.f);
    EXPECT_FALSE(disco.discoRaysEffect->Running());
    EXPECT_TRUE(f.bombs().timerStarted);
}

TEST(DiscoBomb, TheRewardTextWritesItsFactorsInTheirShortestForm) {
    SpecialFixture f;
    auto& disco = f.disco();
    disco.MultiplySpeedFactor = 1.5f;
    disco.MulpliplyProfitFactor = 3;
    disco.Duration = 12.9f;
    EXPECT_EQ(disco.RewardText(), "x1.5 TIME BOOST \nx3 PROFIT BOOST \nfor 12 seconds!");
}

// The bomb's end leaves the clock to a pinata that runs and the music to a faster drop.
TEST(DiscoBomb, EndingDuringAPinataKeepsItsSpeedAndTheFasterDropKeepsThePitch) {
    SpecialFixture f;
    auto& disco = f.disco();
    disco.StartEffect(10);
    f.Get<Pinata::Pinata>().OnCloseInterstitial();  // the broken pinata's speed-up
    ASSERT_TRUE(f.Get<Pinata::Pinata>().IsActivated());
    disco.EndEffect();
    EXPECT_EQ(f.scene->GetTime().timeScale, Pinata::Pinata::kTimeScale);
    EXPECT_EQ(f.audio.Pitch(f.Get<SoundManager>().MusicSource()), 1.5f);

    SpecialFixture g;
    g.disco().StartEffect(10);
    g.Get<Tickets::FasterWeaponDrop>().StartEffect(60);
    g.disco().EndEffect();
    EXPECT_EQ(g.scene->GetTime().timeScale, 1);
    EXPECT_EQ(g.audio.Pitch(g.Get<SoundManager>().MusicSource()), 1.5f);
    g.Get<Tickets::FasterWeaponDrop>().EndEffect();
    EXPECT_EQ(g.audio.Pitch(g.Get<SoundManager>().MusicSource()), 1.f);

    // A speed box's doubled clock outlasts a faster bomb that ends before it; the pinata's speed
    // outlasts neither's end, and gives the clock back to a bomb that still runs.
    SpecialFixture h;
    auto& speed = h.Get<GameEvents::SpeedBoostManager>();
    speed.speedBoostDuration = 100;
    speed.OnVideoEffectClosed();
    h.disco().MultiplySpeedFactor = 3;
    h.disco().StartEffect(30);
    EXPECT_EQ(h.scene->GetTime().timeScale, 3);
    h.disco().EndEffect();
    EXPECT_EQ(h.scene->GetTime().timeScale, 2);
    h.disco().StartEffect(30);
    h.Get<Pinata::Pinata>().OnCloseInterstitial();
    h.Get<Pinata::Pinata>().EndTimeSpeed();
    EXPECT_EQ(h.scene->GetTime().timeScale, 3);
    EXPECT_EQ(h.audio.Pitch(h.Get<SoundManager>().MusicSource()), 1.5f);

    // The faster drop ending during a pinata leaves the pinata's music as it is.
    SpecialFixture k;
    k.Get<Tickets::FasterWeaponDrop>().StartEffect(60);
    k.Get<Pinata::Pinata>().OnCloseInterstitial();
    k.Get<Tickets::FasterWeaponDrop>().EndEffect();
    EXPECT_EQ(k.audio.Pitch(k.Get<SoundManager>().MusicSource()), 1.5f);
}

// A bomb paid for and not over when the game goes away goes on at the next start.
TEST(DiscoBomb, AQuitKeepsTheTimeLeft) {
    SpecialFixture f;
    f.disco().OnVideoWatched();
    f.CloseRewardPanel();
    f.Seconds(5);  // 10 s of game time of 30
    f.Restart();
    f.Seconds(1.2);
    ASSERT_TRUE(f.disco().EffectEnabled);
    EXPECT_NEAR(f.disco().SecondsLeft(), 20, 0.5);
    EXPECT_EQ(f.scene->GetTime().timeScale, 2);
}

TEST(DiscoBomb, DropsWhereACellIsFreeAndNoOtherBombIsOnTheBoard) {
    SpecialFixture f;
    auto& bombs = f.bombs();
    bombs.StartTimer();
    f.Seconds(45.2 / 1);
    GameEventObject* bomb = f.BoxOf(EventType::BoogieBomb);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bombs.CanDrop());
    bomb->OnClick_Unbox();  // asks for its video, which pays at once here
    f.Frames(3);
    EXPECT_TRUE(f.rewardPanel().IsShowing());
    EXPECT_TRUE(bombs.timerStarted);  // its removal restarted the countdown
}

TEST(TwoInOne, DropsWithNoTicketsAndItsVideoPaysTwoTicketsThenCountsAgain) {
    SpecialFixture f;
    auto& spawner = f.Get<GameEvents::TwoInOneBoxSpawner>();
    f.tickets().AddTickets(1);
    spawner.StartTimer();
    f.Seconds(91);
    EXPECT_EQ(f.BoxOf(EventType::TicketsBox), nullptr);  // the player holds a ticket
    f.tickets().DecreaseTicketsCount(1);
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Unavailable);
    f.Seconds(2);
    EXPECT_EQ(f.BoxOf(EventType::TicketsBox), nullptr);  // without a video it could never leave
    f.ads.SetNext(platform::SimulatedAdProvider::Outcome::Watched);
    f.Seconds(1);
    GameEventObject* box = f.BoxOf(EventType::TicketsBox);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetNode()->Child("LifetimeBar")->ActiveSelf());  // it has no lifetime
    box->OnClick_Unbox();
    f.Frames(3);
    EXPECT_EQ(f.RewardText(), "+2 TICKETS! Nice!");
    f.CloseRewardPanel();
    EXPECT_EQ(f.tickets().GetTicketsCount(), 0);
    f.Seconds(1.1);
    EXPECT_EQ(f.tickets().GetTicketsCount(), 2);
    EXPECT_TRUE(spawner.activated);
    EXPECT_NEAR(spawner.timer, 90, 0.2);
}

// The configuration's keys reach the special boxes, numbers read with a point whatever the device.
TEST(SpecialBoxesConfig, TheKeysReachTheirFeatures) {
    SpecialFixture f;
    ASSERT_TRUE(f.Apply(R"("weapons_delivery_weapons_count": "12", "weapons_delivery_first_spawn_time": "12.5",
                          "weapons_delivery_frequency": "75", "golden_weapons_box": "false",
                          "golden_weapons_box_frequency": "4", "instant_bonus_boogiebomb": "false",
                          "boogiebomb_frequency": "50.5", "boogiebomb_multiplyspeed_factor": "1.5",
                          "boogiebomb_multiplyprofit_factor": "3", "boogiebomb_duration": "20,5")"));
    EXPECT_EQ(f.weapons().WeaponsToSpawn, 12);
    EXPECT_EQ(f.weaponsSpawner().FirstDropTime, 12.5f);
    EXPECT_EQ(f.weaponsSpawner().Frequency, 75.f);
    EXPECT_FALSE(f.golden().FeatureEnable);
    EXPECT_EQ(f.golden().Frequency, 4);
    EXPECT_FALSE(f.bombs().Enabled);
    EXPECT_EQ(f.bombs().Frequency, 50.5f);
    EXPECT_EQ(f.disco().MultiplySpeedFactor, 1.5f);
    EXPECT_EQ(f.disco().MulpliplyProfitFactor, 3.f);
    EXPECT_EQ(f.disco().Duration, 15.f);  // "20,5" is refused: the value stays
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "boogiebomb_duration"));
}

}  // namespace
