#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TimedRewardsFixture.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/FlyingItem.hpp"
#include "events/FreeCoinsWithTimer.hpp"
#include "events/GemsRain.hpp"
#include "events/GiftBox.hpp"
#include "events/MysteryBox.hpp"
#include "events/TimedCrate.hpp"
#include "minigames/PickABox.hpp"
#include "minigames/Pinata.hpp"
#include "persistence/Save.hpp"
#include "platform/MemoryPrefs.hpp"
#include "progression/LevelSystem.hpp"
#include "progression/UpgradesManager.hpp"

namespace {

TEST(TimedRewardsTest, AMysteryBoxOf280SecondsDropsEvery100) {
    TimedRewardsFixture f;
    f.StopBoxDrops();
    f.Get<MinionsManager>().LastUnlockedMinion = 3;
    auto& box = f.Get<MysteryBox>();
    ASSERT_EQ(box.timer, 280);
    f.Play(3.1);  // it starts 3 s after the scene
    ASSERT_TRUE(box.activated);
    // Activation replaces the 280 with the period really used, so the first crate does not take
    // 280 s to come.
    EXPECT_EQ(box.timer, 100);
    // The count begins about 3 s in, so the first crate is due near 103 s. This stops at 102.6 s
    // with none, and the next step reaches 103.6 s.
    f.Play(99.5);
    EXPECT_TRUE(CratesOfKind(f.scene, MysteryBox::kCrateKind).empty());
    f.Play(1);
    EXPECT_EQ(CratesOfKind(f.scene, MysteryBox::kCrateKind).size(), 1u);
    // The second crate is due near 203 s and play is now at 203.6 s. The first one still lies
    // unopened, so it must not hold up the next drop.
    f.Play(100);
    EXPECT_EQ(CratesOfKind(f.scene, MysteryBox::kCrateKind).size(), 2u);
}

TEST(TimedRewardsTest, TheMysteryBoxOffersMinionOneAtLevelsThreeAndFourAndStopsAtItsLimit) {
    for (int L : {3, 4}) {
        TimedRewardsFixture f;
        f.Get<MinionsManager>().LastUnlockedMinion = L;
        auto& box = f.Get<MysteryBox>();
        box.OpenPanel("MYSTERY BOX");
        EXPECT_EQ(box.currMinionIndex, 1) << L;
        // Already beyond its limit of max(0, L - 4): nothing to upgrade, however often asked.
        box.mysterySherlockActivated = true;
        // Both ways to an upgrade are tried, the button and the video callback called directly.
        // For 3 and 4 the limit works out as 0, so an index of 1 must stay put on either path.
        box.OnClick_Upgrade();
        box.OnVideoWatched();
        EXPECT_EQ(box.currMinionIndex, 1) << L;
        EXPECT_FALSE(box.UpgradeButtonGO->ActiveSelf());
    }
    TimedRewardsFixture f;
    f.Get<MinionsManager>().LastUnlockedMinion = 12;
    auto& box = f.Get<MysteryBox>();
    box.OpenPanel("MYSTERY BOX");
    // With 12 unlocked the limit is 12 - 4 = 8 and the offer starts at 6 or 7, which leaves room
    // for an upgrade.
    EXPECT_GE(box.currMinionIndex, 6);
    EXPECT_LT(box.currMinionIndex, 8);
    // The video pays its upgrade, up to the limit.
    for (int i = 0; i < 5; ++i) {
        // Five rounds are more than the one or two levels that are missing, so the later clicks
        // arrive at the limit and must not push the index to 9.
        box.OnClick_Upgrade();
        f.Seconds(4);  // the video plays
    }
    EXPECT_EQ(box.currMinionIndex, 8);
    EXPECT_TRUE(box.UpgradedSuccesfulGO->ActiveSelf());
}

// The board filled up while the panel was open: the box the player upgraded drops as soon as a
// cell is free instead of being lost.
TEST(TimedRewardsTest, AMysteryBoxClosedOnAFullBoardDropsItsBoxOnceACellIsFree) {
    TimedRewardsFixture f;
    f.StopBoxDrops();
    f.Get<MinionsManager>().LastUnlockedMinion = 12;
    auto& box = f.Get<MysteryBox>();
    box.OpenPanel("MYSTERY BOX");
    // The offer can differ from run to run, so it is kept here to compare with the box that is
    // owed later.
    const int offered = box.currMinionIndex;
    Map& map = *f.scene.Get<Map>();
    // Fills the free cells with level 0 minions, so that closing the panel finds nowhere to put
    // its box.
    for (Cell* cell : map.Cells)
        if (cell->IsEmpty && cell->IsReallyEmpty()) f.Spawn(0, cell->CellIndex);
    ASSERT_FALSE(map.IsFreeCellAvailable());
    f.Seconds(1.1);  // the close button shows after 1 s
    box.OnClick_Close();
    f.Seconds(1);
    // The owed list must hold exactly the offered level, once: a lost box would leave it empty,
    // and a repeated attempt to drop must not add a second entry.
    ASSERT_EQ(box.OwedBoxes(), std::vector<int>{offered});
    Cell& freed = *map.Cells[3];
    // Removing the minions and marking the cell empty are separate steps. The test sets IsEmpty
    // itself and reads the same flag at the end.
    for (Minion* m : freed.Minions()) f.scene.Destroy(*m->GetNode());
    freed.IsEmpty = true;
    f.Seconds(1);
    EXPECT_TRUE(box.OwedBoxes().empty());
    // An empty owed list alone could also mean the box was thrown away. The freed cell being taken
    // again shows that something landed there.
    EXPECT_FALSE(freed.IsEmpty);
}

TEST(TimedRewardsTest, OneVideoOfDoubleProductionGivesTwoHoursAndTheWatchButtonOnlyInTheLastFiveMinutes) {
    TimedRewardsFixture f;
    auto& boost = f.Get<DoubleCoinsProduction>();
    boost.SetX2BoostLength(120);  // the configuration's default
    boost.OnClick_Watch();
    // These 4 s of frames let the video finish without moving the wall clock, so the boost still
    // has its full 120 * 60 = 7200 s.
    f.Seconds(4);
    ASSERT_TRUE(boost.IsActivated());
    EXPECT_NEAR(boost.SecondsLeft(), 7200, 1);
    // Leaves 301 s, one more than five minutes, so the button stays hidden. The 2 s added next
    // leave 299 s and bring it back.
    f.clock.AdvanceSeconds(7200 - 301);
    f.Frames(1);
    EXPECT_FALSE(boost.WatchBtnGO->ActiveSelf());
    f.clock.AdvanceSeconds(2);
    f.Frames(1);
    EXPECT_TRUE(boost.WatchBtnGO->ActiveSelf());
    // A second video in the last minutes tops up to two hours, not beyond.
    boost.OnClick_Watch();
    f.Seconds(4);
    // Adding a full video to the 299 s left would give 7499 s, so this tells a top-up from a sum.
    EXPECT_NEAR(boost.SecondsLeft(), 7200, 1);
    f.clock.AdvanceSeconds(7201);
    f.Frames(1);
    EXPECT_FALSE(boost.IsActivated());
}

TEST(TimedRewardsTest, DoubleProductionComesBackAtTheNextLaunchAndDoublesTheProduction) {
    // The store and the clock are declared outside the inner block because they must outlive the
    // first fixture and carry its state into the second.
    platform::MemoryPrefs prefs;
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
    {
        TimedRewardsFixture f(&prefs, &clock);
        f.Get<DoubleCoinsProduction>().SetX2BoostLength(120);
        f.Get<DoubleCoinsProduction>().OnClick_Watch();
        f.Seconds(4);
        f.scene.SendApplicationQuit();
    }
    // The boost keeps running while the game is closed: 7200 - 1800 leaves the 5400 s expected
    // below.
    clock.AdvanceSeconds(1800);
    TimedRewardsFixture f(&prefs, &clock);
    auto& boost = f.Get<DoubleCoinsProduction>();
    EXPECT_TRUE(boost.IsActivated());
    EXPECT_NEAR(boost.SecondsLeft(), 5400, 2);
    f.Play(2.1);  // a production pass
    const auto minions = f.scene.Get<Map>()->MinionsOnMap();
    ASSERT_FALSE(minions.empty());  // the video filled the board, and the save kept it
    // The doubling is checked minion by minion against the plain formula for its Index, so a boost
    // that reached only the total would fail.
    for (const Minion* m : minions)
        EXPECT_DOUBLE_EQ(m->GetProduceCoinsValue(), 2 * f.wallet().Math().GetCoinsAmountMinionProduce(m->Index));
    // A clock set a day back does not stretch the boost by a day.
    clock.AdvanceSeconds(-86400);
    // If the time left were just the end time minus the clock, it would now be over 90000 s. The
    // bound allows ten minutes above a full two-hour boost.
    f.Frames(1);
    EXPECT_LE(boost.SecondsLeft(), 7800);
}

TEST(TimedRewardsTest, TheBoostLengthReadsInWords) {
    // Below 60 the text counts minutes, and from 60 on it counts hours with at most two decimals,
    // cut off and not rounded: 100 / 60 = 1.666 reads 1.66 and 61 / 60 = 1.016 reads 1.01.
    // Trailing zeros go, so 102 reads 1.7, and exactly one hour is singular.
    const std::pair<int, const char*> cases[] = {{40, "40 MINUTES"},  {60, "1 HOUR"},      {90, "1.5 HOURS"},
                                                 {100, "1.66 HOURS"}, {120, "2 HOURS"},    {61, "1.01 HOURS"},
                                                 {102, "1.7 HOURS"},  {0, "0 MINUTES"}};
    for (auto [minutes, words] : cases) EXPECT_EQ(DoubleCoinsProduction::LengthInWords(minutes), words) << minutes;
    engine::Log log;
    // Zero is a valid length, but a negative one gives an empty text and a log line. The log
    // argument is optional, as the calls above show.
    EXPECT_EQ(DoubleCoinsProduction::LengthInWords(-1, &log), "");
    const auto lines = log.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "wrong minutes input");
}

TEST(TimedRewardsTest, TheGiftCoolsDownFor90Then120Then180Seconds) {
    TimedRewardsFixture f;
    f.StopBoxDrops();
    f.Get<LevelSystem>().CurrentLevel = 6;
    auto& gift = f.Get<GiftBox>();
    // The first 90 is the wait from the start of the scene and the later values follow a claim.
    // The last 180 repeats because the wait stops growing there.
    for (float expected : {90.f, 90.f, 120.f, 180.f, 180.f}) {
        f.Play(expected - 1);
        EXPECT_FALSE(gift.IsAvailable()) << expected;
        f.Play(1.1);
        ASSERT_TRUE(gift.IsAvailable()) << expected;
        gift.OnClick_GetGift();
        // The gift crate opens into a box of the better-boxes level.
        auto gifts = CratesOfKind(f.scene, GiftBox::kCrateKind);
        // Exactly one crate shows that the click made a single gift and that the crate of the
        // previous round is gone.
        ASSERT_EQ(gifts.size(), 1u);
        // The cell is looked up before unboxing, because the box then takes the crate's place as
        // the cell's item.
        Cell* cell = gifts.front()->GetNode()->Parent()->GetComponent<Cell>();
        gifts.front()->OnClick_Unbox();
        f.Frames(2);
        ASSERT_NE(cell->Item(), nullptr);
        EXPECT_EQ(std::string(cell->Item()->ItemKind()), "box");
    }
    // Five claims still store level 2, the last step of the waits, so the level does not run past
    // the table.
    EXPECT_EQ(f.prefs.GetInt(GiftBox::kGiftLevelKey, -1), 2);
}

TEST(TimedRewardsTest, FreeCoinsPayTheProductionAtThePanelsOpeningAndComeBackAfterTwoHours) {
    TimedRewardsFixture f;
    f.Get<MinionsManager>().LastUnlockedMinion = 7;
    auto& free = f.Get<Features::FreeCoinsWithTimer::FreeCoinsWithTimer>();
    f.Play(3.1);
    ASSERT_TRUE(free.isAvailable);
    f.wallet().CoinsSec = 10;
    free.OnClick_OpenPanel();
    f.wallet().CoinsSec = 1000;  // what it earns later does not change the offer
    const double before = f.wallet().TotalCoins;
    free.OnClick_GetReward();
    free.OnClick_GetReward();
    // The offer is 180 s of production at the rate seen on opening: 10 * 180 = 1800. The later
    // rate would give 180000, and the second click must add nothing.
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, 1800);
    EXPECT_FALSE(free.isAvailable);
    f.clock.AdvanceSeconds(7199);
    f.Frames(1);
    EXPECT_FALSE(free.isAvailable);
    f.clock.AdvanceSeconds(2);
    f.Frames(1);
    EXPECT_TRUE(free.isAvailable);

    // A clock set back a day after a claim, while the game runs: the wait stays two hours.
    free.OnClick_OpenPanel();
    free.OnClick_GetReward();
    f.clock.AdvanceSeconds(-86400);
    f.Frames(1);
    // Measured against the old claim time, the wait would now be 7200 + 86400 = 93600 s. It has to
    // restart from the new clock reading instead.
    EXPECT_NEAR(free.timer->SecondsLeft(), 7200, 1);
    f.clock.AdvanceSeconds(7201);
    f.Frames(1);
    EXPECT_TRUE(free.isAvailable);
}

// The two hours ran out while the game was closed: the next start offers the coins at once.
TEST(TimedRewardsTest, FreeCoinsWhoseWaitEndedWhileClosedAreFreeAtTheNextStart) {
    platform::MemoryPrefs prefs;
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
    {
        TimedRewardsFixture f(&prefs, &clock);
        f.Get<MinionsManager>().LastUnlockedMinion = 7;
        auto& free = f.Get<Features::FreeCoinsWithTimer::FreeCoinsWithTimer>();
        f.Play(3.1);
        free.OnClick_OpenPanel();
        free.OnClick_GetReward();
        ASSERT_FALSE(free.isAvailable);
        f.scene.SendApplicationQuit();
    }
    clock.AdvanceSeconds(2 * 3600);
    TimedRewardsFixture f(&prefs, &clock);
    auto& free = f.Get<Features::FreeCoinsWithTimer::FreeCoinsWithTimer>();
    f.Play(3.1);
    ASSERT_TRUE(free.isAvailable);
    EXPECT_TRUE(free.claimButton->ActiveSelf());
    EXPECT_EQ(free.rewardOnSceneText->text->text, "FREE!");
    f.wallet().CoinsSec = 10;
    free.OnClick_OpenPanel();
    EXPECT_TRUE(free.claimButton->ActiveInHierarchy());
    const double before = f.wallet().TotalCoins;
    free.OnClick_GetReward();
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, 1800);
    // And the wait after that claim ends as any other does.
    f.Play(1);
    f.clock.AdvanceSeconds(7200);
    f.Frames(1);
    EXPECT_TRUE(free.isAvailable);
}

TEST(TimedRewardsTest, TheFlyingItemsArcsBulgeToOppositeSides) {
    using Features::FlyingItem::Move;
    const engine::Vec2 a{0, 700}, b{0, 200}, c{0, -300};
    EXPECT_LT(Move::ControlPoint(a, b, 0).x, 0);
    EXPECT_GT(Move::ControlPoint(b, c, 1).x, 0);
    // Both ends lie at x 0, so the middle of the curve is half as far out as its control point:
    // -300 means a control point at -600.
    EXPECT_FLOAT_EQ(Move::Bezier(a, Move::ControlPoint(a, b, 0), b, 0.5f).x, -300);
    EXPECT_FLOAT_EQ(Move::Bezier(b, Move::ControlPoint(b, c, 1), c, 0.5f).x, 300);

    // In play: it flies the whole zigzag and hides again.
    TimedRewardsFixture f;
    f.Get<MinionsManager>().LastUnlockedMinion = 2;
    auto& timer = f.Get<Features::FlyingItem::Timer>();
    f.Play(3.1 + timer.timer);
    ASSERT_TRUE(timer.move->flying);
    bool left = false, right = false;
    // The cap of 320 steps, about 8 s, makes a flight that never lands fail the checks below
    // instead of hanging the test.
    for (int i = 0; i < 40 * 8 && timer.move->flying; ++i) {
        f.Play(1.0 / 40);
        left |= timer.flyingItem->anchoredPosition.x < -200;
        right |= timer.flyingItem->anchoredPosition.x > 200;
    }
    EXPECT_TRUE(left && right);
    EXPECT_FALSE(timer.move->flying);
    EXPECT_FALSE(timer.flyingItem->ActiveSelf());
}

// A reward panel left open longer than the interval: the item waits for it, and its countdown
// starts from 0 when the panel closes instead of flying again a second later.
TEST(TimedRewardsTest, TheFlyingItemsCountdownRestartsWhenItsRewardPanelCloses) {
    namespace FI = Features::FlyingItem;
    TimedRewardsFixture f;
    f.StopBoxDrops();
    f.Get<MinionsManager>().LastUnlockedMinion = 2;
    auto& timer = f.Get<FI::Timer>();
    f.Play(3.1 + timer.timer);
    ASSERT_TRUE(timer.move->flying);
    timer.flyingItem->GetComponent<FI::ButtonHandler>()->OnClick();
    f.Frames(2);
    auto& panel = f.Get<VideoWatchedEffect>();
    ASSERT_TRUE(panel.IsShowing());
    f.Play(timer.timer + 20);
    EXPECT_FALSE(timer.move->flying);
    panel.OnClick_Close();
    f.Play(timer.timer - 1);
    EXPECT_FALSE(timer.move->flying);
    EXPECT_FALSE(timer.flyingItem->ActiveSelf());
    f.Play(1.5);
    EXPECT_TRUE(timer.move->flying);
}

TEST(TimedRewardsTest, AGemStormDropsFifteenGemsAndATapOnOneGivesAGem) {
    TimedRewardsFixture f;
    auto& rain = f.Get<GemsRain>();
    f.Play(1);
    EXPECT_FLOAT_EQ(rain.timer, 180);  // the more-storms upgrade at level 0, no storm passed
    // The pinata, due on the same interval, stays away: the storm alone (the two together below).
    f.Get<Pinata::Pinata>().pinataTimer->timer = Pinata::Timer::kUnset;
    f.Play(180);
    ASSERT_TRUE(rain.rainActivated);
    f.Play(4);
    engine::Node* gem = f.scene.Find("Canvas/GemsRain/Gem0");
    ASSERT_NE(gem, nullptr);
    const double gems = f.wallet().TotalGems;
    gem->GetComponent<FallingGem>()->OnClick_Collect();
    gem->GetComponent<FallingGem>()->OnClick_Collect();
    EXPECT_EQ(f.wallet().TotalGems, gems + 1);
    f.Play(10);
    EXPECT_EQ(rain.gemsCreated, 15);
    EXPECT_FALSE(rain.rainActivated);
    EXPECT_EQ(f.scene.Find("Canvas/GemsRain")->Children().size(), 0u);
}

// The pinata and the gem storm share the more-storms interval, so they come due together: the
// one due second waits until the other is over, and a gem tapped on its way down always pays.
TEST(TimedRewardsTest, ThePinataAndTheGemStormNeverCoverEachOther) {
    auto tapAGem = [](TimedRewardsFixture& f) {
        for (const auto& gem : f.scene.Find("Canvas/GemsRain")->Children())
            if (auto* falling = gem->GetComponent<FallingGem>(); falling && !falling->IsCollected()) {
                const double before = f.wallet().TotalGems;
                falling->OnClick_Collect();
                return f.wallet().TotalGems - before;
            }
        return 0.0;
    };
    auto breakAndTake = [](TimedRewardsFixture& f, Pinata::Pinata& pinata) {
        for (int i = 0; i < Pinata::Pinata::kTapsToBreak; ++i) pinata.OnTap_Pinata();
        f.Play(4);
        pinata.OnClick_TapToContinue();
        f.Frames(1);
        ASSERT_FALSE(pinata.IsShowing());
    };

    {  // Both on their own interval: at 180 s they come due within a frame or two.
        TimedRewardsFixture f;
        f.StopBoxDrops();
        auto& rain = f.Get<GemsRain>();
        auto& pinata = f.Get<Pinata::Pinata>();
        f.Play(1);
        ASSERT_FLOAT_EQ(pinata.pinataTimer->timer, rain.timer);
        for (int i = 0; i < 40 * 200 && !rain.rainActivated && !pinata.IsShowing(); ++i) f.Play(1.0 / 40);
        bool rained = false, tapped = false;
        // Long enough for a whole storm; the pinata, when it came first, is left open meanwhile.
        auto watch = [&] {
            for (int i = 0; i < 40 * 15; ++i) {
                f.Play(1.0 / 40);
                ASSERT_FALSE(rain.rainActivated && pinata.IsShowing()) << i;
                rained |= rain.rainActivated;
                if (rain.rainActivated && !tapped && f.scene.Find("Canvas/GemsRain")->Children().size() > 1) {
                    tapped = true;
                    EXPECT_EQ(tapAGem(f), 1);
                }
            }
        };
        watch();
        if (pinata.IsShowing()) breakAndTake(f, pinata);
        watch();
        EXPECT_TRUE(rained && tapped);
        EXPECT_EQ(pinata.gameSessionsPinataCount, 1);
    }
    {  // The pinata comes due while gems fall: it opens once the storm is over.
        TimedRewardsFixture f;
        f.StopBoxDrops();
        auto& rain = f.Get<GemsRain>();
        auto& pinata = f.Get<Pinata::Pinata>();
        f.Play(1);
        rain.StartRain();
        f.Play(1);
        pinata.pinataTimer->currTimer = pinata.pinataTimer->timer;
        f.Play(2);
        EXPECT_FALSE(pinata.IsShowing());
        EXPECT_TRUE(pinata.WaitingForStorm());
        EXPECT_EQ(tapAGem(f), 1);
        pinata.StartEffect();  // a head box tapped meanwhile: the same wait
        EXPECT_FALSE(pinata.IsShowing());
        f.Play(12);
        ASSERT_FALSE(rain.rainActivated);
        f.Frames(1);
        EXPECT_TRUE(pinata.IsShowing());
        EXPECT_EQ(pinata.gameSessionsPinataCount, 1);
    }
    {  // The storm comes due under the pinata's screen: it falls once the pinata is taken.
        TimedRewardsFixture f;
        f.StopBoxDrops();
        auto& rain = f.Get<GemsRain>();
        auto& pinata = f.Get<Pinata::Pinata>();
        f.Play(1);
        pinata.StartEffect();
        ASSERT_TRUE(pinata.IsShowing());
        rain.currTimer = rain.timer;
        f.Play(2);
        EXPECT_FALSE(rain.rainActivated);
        breakAndTake(f, pinata);
        f.Frames(1);
        EXPECT_TRUE(rain.rainActivated);
        f.Play(1);
        EXPECT_EQ(tapAGem(f), 1);
    }
}

// Actions that played nothing now play a sound of the game's set; a refused (or repeated) one
// stays silent.
TEST(TimedRewardsTest, PanelsTheStormAndItsGemsPlayTheirSounds) {
    TimedRewardsFixture f;
    f.StopBoxDrops();
    f.Play(1);
    auto clips = [&f] {
        std::vector<std::string> out;
        for (const auto& event : f.audio.Take())
            if (event.kind == platform::AudioEvent::Kind::OneShot) out.push_back(event.clip);
        return out;
    };
    using Clips = std::vector<std::string>;
    auto& upgrades = f.Get<Upgrades::UpgradesManager>();
    auto& pick = f.Get<PickABoxMinigame::Game>();
    auto& rain = f.Get<GemsRain>();
    FallingGem* gem = nullptr;
    struct Case {
        const char* what;
        std::function<void()> act;
        Clips expected;
    };
    const Case cases[] = {
        {"upgrades open", [&] { upgrades.OnClick_OpenUpgradesPanel(); }, {"OpenPanel"}},
        {"upgrades open again", [&] { upgrades.OnClick_OpenUpgradesPanel(); }, {}},
        {"upgrades close", [&] { upgrades.OnClick_CloseUpgradesPanel(); }, {"ClosePanel"}},
        {"upgrades close again", [&] { upgrades.OnClick_CloseUpgradesPanel(); }, {}},
        {"pick-a-box open", [&] { pick.Open(); }, {"OpenGiftPanel"}},
        {"pick-a-box open again", [&] { pick.Open(); }, {}},
        {"storm start", [&] { rain.StartRain(); }, {"DropEventBox"}},
        {"storm start again", [&] { rain.StartRain(); }, {}},
        {"a gem tapped", [&] { gem->OnClick_Collect(); }, {"Clicker"}},
        {"the same gem again", [&] { gem->OnClick_Collect(); }, {}},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "a gem tapped") {
            f.Play(1);
            gem = f.scene.Find("Canvas/GemsRain/Gem0")->GetComponent<FallingGem>();
            ASSERT_NE(gem, nullptr);
        }
        clips();
        c.act();
        EXPECT_EQ(clips(), c.expected) << c.what;
    }
}

// A caught flying item's coins are the player's once the video is watched: the app going to the
// background, quitting or leaving the scene (the wallet button saves and then leaves) with the
// reward panel still open credits them and saves, once; closing the panel later pays nothing more.
TEST(TimedRewardsTest, ACaughtFlyingItemsRewardIsCreditedOnceWhenTheAppGoesAwayFirst) {
    namespace FI = Features::FlyingItem;
    enum class Away { Quit, Pause, SceneEnd };
    for (Away away : {Away::Quit, Away::Pause, Away::SceneEnd}) {
        SCOPED_TRACE(static_cast<int>(away));
        platform::MemoryPrefs prefs;
        platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
        double expected = 0;
        {
            // Held by pointer so that the SceneEnd case can destroy the scene at a chosen moment
            // while the store and clock live on.
            auto f = std::make_unique<TimedRewardsFixture>(&prefs, &clock);
            f->StopBoxDrops();
            f->Get<MinionsManager>().LastUnlockedMinion = 2;
            auto& timer = f->Get<FI::Timer>();
            f->Play(3.1 + timer.timer);
            ASSERT_TRUE(timer.move->flying);
            timer.flyingItem->GetComponent<FI::ButtonHandler>()->OnClick();
            f->Frames(2);
            auto& panel = f->Get<VideoWatchedEffect>();
            ASSERT_TRUE(panel.IsShowing());
            const double reward = f->Get<FI::Reward>().Owed();
            EXPECT_DOUBLE_EQ(reward, f->Get<FI::Reward>().rewardValue);
            ASSERT_GT(reward, 0);
            // Fixed while the reward is still owed and not yet in the wallet. Every way of leaving
            // must arrive at this same total.
            expected = f->wallet().TotalCoins + reward;
            switch (away) {
                case Away::Quit:
                    f->scene.SendApplicationQuit();
                    // A second quit finds nothing owed and must leave the wallet as it is.
                    f->scene.SendApplicationQuit();
                    EXPECT_DOUBLE_EQ(f->wallet().TotalCoins, expected);
                    break;
                case Away::Pause:
                    f->scene.SendApplicationPause(true);
                    EXPECT_DOUBLE_EQ(f->wallet().TotalCoins, expected);
                    f->scene.SendApplicationPause(false);
                    f->Play(1);
                    // The panel survives the pause, so closing it is a second route to the same
                    // payment.
                    ASSERT_TRUE(panel.IsShowing());
                    panel.OnClick_Close();
                    EXPECT_FALSE(panel.IsShowing());
                    f->Play(5);  // longer than a flying coin takes
                    EXPECT_DOUBLE_EQ(f->wallet().TotalCoins, expected) << "the collect after the pause pays nothing more";
                    EXPECT_TRUE(timer.timerStarted) << "and the countdown runs again";
                    f->scene.SendApplicationQuit();
                    break;
                case Away::SceneEnd:
                    f->Get<Save>().SaveToPreferences();
                    // The wallet is gone after this, so only the relaunch below can judge this
                    // case.
                    f.reset();
                    break;
            }
        }
        // Quit and Pause also destroy their scene at the end of the block, after the credit. An
        // exact match here shows that the reward was saved and that neither the teardown nor the
        // load added it again.
        TimedRewardsFixture again(&prefs, &clock);
        again.Play(1);
        EXPECT_DOUBLE_EQ(again.wallet().TotalCoins, expected);
    }
}

}  // namespace
