/*
 * Exercises the bonus boxes from the drop on the board to the reward, each test on its own
 * EventsFixture. A box leaves the spawner's pool, lies on a map cell and, when tapped, leads
 * through a video to a panel; closing that panel is what grants the reward. Some tests enter this
 * chain half-way by calling a manager's handler directly. State changes show only after simulated
 * time, so Frames or Seconds stands between an action and most of the checks on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EventsFixture.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/Minion.hpp"
#include "events/RewardEffect.hpp"
#include "events/RewardManagers.hpp"

namespace {

using GameEvents::EventType;

// Makes the spawner due now and lets it drop; the kinds it dropped, then clears the board.
std::multiset<std::string> DropMany(EventsFixture& f, int count) {
    // A multiset keeps repeated kinds, so the callers can count how often each one fell.
    std::multiset<std::string> kinds;
    for (int i = 0; i < count; ++i) {
        // Set again in each round, so that no round waits for the spawner's own countdown.
        f.spawner().allowDropBox = true;
        f.Frames(1);
        for (const auto& kind : f.Boxes()) kinds.insert(kind);
        // The kinds are recorded before this loop removes the boxes; removing first would leave
        // nothing to count.
        for (Cell* cell : f.map().Cells)
            for (const auto& child : cell->GetNode()->Children())
                if (auto* box = child->GetComponent<GameEvents::GameEventObject>()) box->RemoveObject();
        // Gives the removals a second to finish, so the next round counts only its own box.
        f.Seconds(1);
    }
    return kinds;
}

TEST(BonusBoxes, DefaultPoolDropsMagnetAndCoinsOnlyAndNoMagnetWhileTheMagnetRuns) {
    EventsFixture f;
    ASSERT_TRUE(f.Apply(""));  // the built-in record: speed boxes off
    // Which kind falls is left to chance, so twelve rounds are only asked to show each enabled
    // kind at least once.
    auto kinds = DropMany(f, 12);
    EXPECT_GT(kinds.count("MagnetBox"), 0u);
    EXPECT_GT(kinds.count("CoinsBox"), 0u);
    EXPECT_EQ(kinds.count("SpeedBoostBox"), 0u);

    // Six rounds take a little over six seconds, so 600 s keeps the magnet running through all of
    // them.
    f.magnet().StartEffect(600);
    kinds = DropMany(f, 6);
    EXPECT_EQ(kinds.count("MagnetBox"), 0u);
    // Six coin boxes in six rounds also shows that a blocked magnet costs no drop: the round
    // yields the other kind instead.
    EXPECT_EQ(kinds.count("CoinsBox"), 6u);
}

// "false" removes in one pass from the front: of two adjacent entries of a kind only the first.
TEST(BonusBoxes, RemovingAKindFromThePool) {
    using E = EventType;
    // left is compared element by element, so it gives the order of the remaining entries as well
    // as their kinds.
    struct Case {
        std::vector<E> pool, left;
    };
    const E M = E::MagnetBox, C = E::CoinsBox;
    // With {M, M, M} the first entry goes, the other two slide down and the scan moves on to index
    // 1, which now holds the last M. That one goes too and a single M stays. In {M, C, M} the
    // second M has slid to index 1 just in time and is removed.
    for (const Case& c : {Case{{M, C, M}, {C}}, Case{{M, M, C}, {M, C}}, Case{{M, M, M}, {M}}, Case{{C}, {C}}}) {
        EventsFixture f;
        auto& spawner = f.spawner();
        spawner.boxPrefabs.clear();
        for (E type : c.pool) spawner.boxPrefabs.push_back(*spawner.TemplateOf(type));
        spawner.RemoveBox(M);
        std::vector<E> left;
        for (const auto& box : spawner.boxPrefabs) left.push_back(box.eventType);
        EXPECT_EQ(left, c.left) << c.pool.size();
    }
}

TEST(BonusBoxes, NoSpeedBoxDuringASpeedUp) {
    EventsFixture f;
    // With magnet and coins switched off, the speed box added next is the only kind that could
    // fall, so an empty board below means that it was held back.
    ASSERT_TRUE(f.Apply(R"("instant_bonus_magnet": "false", "instant_bonus_coins": "false")"));
    f.spawner().AddBox(EventType::SpeedBoostBox);
    // The time scale is raised by hand, without a running boost, so the scale alone is enough to
    // hold the speed box back.
    f.scene->GetTime().timeScale = 2;
    f.spawner().allowDropBox = true;
    f.Frames(1);
    EXPECT_TRUE(f.Boxes().empty());
    f.scene->GetTime().timeScale = 1;
    f.Seconds(2.5);  // the attempt comes back 2 s later
    EXPECT_EQ(f.Boxes(), std::vector<std::string>{"SpeedBoostBox"});
}

TEST(BonusBoxes, LifetimeFollowsGameSpeedWhileTheCountdownCountsRealTime) {
    EventsFixture f;
    auto& events = f.Get<GameEvents::GameEvents>();
    // Counted in game time: at double speed 20 s last 10 real seconds. The box is still there
    // after 9 s (18 s of game time) and gone after 10.2 s (20.4 s).
    events.DestroyBoxTimer = 20;
    engine::Node* box = f.spawner().DropOnBoard(f.spawner().coinsBox);
    ASSERT_NE(box, nullptr);
    // The countdown is set while the box lies on the board. Nine real seconds bring it from 50 to
    // 41; counted in game time it would stand at 32.
    f.spawner().timer = 50;
    f.spawner().activated = true;
    f.scene->GetTime().timeScale = 2;
    f.Seconds(9);  // 18 s of game time
    EXPECT_EQ(f.Boxes().size(), 1u);
    EXPECT_NEAR(f.spawner().timer, 41, 0.1);
    f.Seconds(1.2);
    EXPECT_TRUE(f.Boxes().empty());  // and its removal starts the next countdown
    EXPECT_TRUE(f.spawner().activated);

    auto& golden = GameEvents::GameEventObject::Create(*f.scene, *f.map().CellAt(5)->GetNode(),
                                                       [&] {
                                                           // Taken by value, so the changes below make a golden
                                                           // box without touching the spawner's coin template.
                                                           auto t = f.spawner().coinsBox;
                                                           t.eventType = EventType::WeaponBox;
                                                           t.Sprite = "golden_weapon_box";
                                                           return t;
                                                       }());
    auto* slider = golden.GetNode()->GetComponent<GameEvents::DestroyBoxSlider>();
    slider->StartTimer();
    // 60, although DestroyBoxTimer was set to 20 above: this box does not take the common
    // lifetime.
    EXPECT_EQ(slider->total, 60.f);
}

TEST(BonusBoxes, TapWatchAndCloseGrantsTheMagnetForThreeMinutesOrMoreTimeOnARunningOne) {
    EventsFixture f;
    ASSERT_NE(f.spawner().DropOnBoard(f.spawner().magnetBox), nullptr);
    f.Frames(1);
    engine::Node* box = nullptr;
    // The drop picks the cell, so the box is looked up by node name over the whole board.
    for (Cell* cell : f.map().Cells)
        if (engine::Node* n = cell->GetNode()->Find("BonusBox")) box = n;
    ASSERT_NE(box, nullptr);
    box->GetComponent<GameEvents::GameEventObject>()->OnClick_Unbox();
    // The video lies between the tap and the panel, so the panel is looked for only some frames
    // later.
    f.Frames(3);
    auto& panel = f.Get<VideoWatchedEffect>();
    ASSERT_TRUE(panel.IsShowing());
    panel.OnClick_Close();  // too early: nothing
    EXPECT_FALSE(f.magnet().IsActivated());
    // The panel accepts a close only after it has been up for a moment; 0.6 s is past that.
    f.Seconds(0.6);
    panel.OnClick_Close();
    EXPECT_TRUE(f.magnet().IsActivated());
    EXPECT_NEAR(f.magnet().timer, 180, 1);

    // Skips box and video and grants a second magnet while the first still runs: 180 + 300 = 480,
    // so an extension is worth five minutes, not three.
    f.Get<GameEvents::MagnetBoxManager>().OnVideoEffectClosed();
    EXPECT_NEAR(f.magnet().timer, 480, 1);
}

TEST(BonusBoxes, OpeningSequenceOfRoundBoostersThenNothing) {
    EventsFixture f("Main_SimpleVersion");
    auto& spawner = f.spawner();
    std::vector<EventType> offered;
    // One call more than there are boosters, to see the sequence run out.
    for (int i = 0; i < 4; ++i) {
        auto box = spawner.GetRoundBoosterFromSequence();
        if (box) offered.push_back(box->eventType);
    }
    EXPECT_EQ(offered, (std::vector<EventType>{EventType::SpeedBoostBox, EventType::CoinsBox, EventType::MagnetBox}));
    // Three offers were made, and the empty fourth call did not move the stored number.
    EXPECT_EQ(f.prefs.GetInt("RoundBoosterNumber"), 3);

    f.prefs.SetInt("RoundBoosterNumber", 0);
    spawner.SpeedRoundBoosterEnable = false;
    spawner.CoinsRoundBoosterEnable = false;
    f.magnet().StartEffect(100);  // the magnet is not usable while it runs
    EXPECT_FALSE(spawner.GetRoundBoosterFromSequence().has_value());
    // Boosters passed over as disabled or in use do not count as offered, so the sequence has not
    // moved on.
    EXPECT_EQ(f.prefs.GetInt("RoundBoosterNumber"), 0);
}

TEST(BonusBoxes, ASecondCoinRewardWithinThreeSecondsIsQueuedAndCredited) {
    EventsFixture f;
    auto& manager = f.Get<GameEvents::CoinsBoxManager>();
    ASSERT_NE(manager.coinsRewardEffect, nullptr);
    // Later checks use the difference to this amount, so they hold whatever the wallet starts
    // with.
    const double before = f.Get<GameManager>().TotalCoins;
    manager.coinsRewardEffect->PlayRewardEffect(1000);
    manager.coinsRewardEffect->PlayRewardEffect(500);
    EXPECT_EQ(manager.coinsRewardEffect->Queued(), 1u);
    f.Seconds(8);
    EXPECT_DOUBLE_EQ(f.Get<GameManager>().TotalCoins - before, 1500);

    // Sent to the background mid-flight: both rewards are credited at once, and only once.
    manager.coinsRewardEffect->PlayRewardEffect(1000);
    manager.coinsRewardEffect->PlayRewardEffect(500);
    // Half a second is too short for the first reward to finish, so the pause meets one in flight
    // and one in the queue.
    f.Seconds(0.5);
    f.scene->SendApplicationPause(true);
    EXPECT_DOUBLE_EQ(f.Get<GameManager>().TotalCoins - before, 3000);
    f.scene->SendApplicationPause(false);
    f.Seconds(8);
    // The tolerance leaves room for a little other income but is well below 500, so either reward
    // paid twice would still fail.
    EXPECT_NEAR(f.Get<GameManager>().TotalCoins - before, 3000, 100);  // no second 1000 nor 500
}

// A second speed box taken while one runs adds its seconds: the game stays fast until both end.
TEST(BonusBoxes, ASecondSpeedBoostAddsItsTime) {
    EventsFixture f;
    auto& speed = f.Get<GameEvents::SpeedBoostManager>();
    speed.OnVideoEffectClosed();
    f.Seconds(15);  // 30 s of game time
    speed.OnVideoEffectClosed();
    // One boost is 120 s of game time: 120 - 30 leaves 90, and the second adds 120, which makes
    // 210.
    EXPECT_NEAR(speed.SecondsLeft(), 210, 0.1);
    f.Seconds(50);  // 100 s of game time: past the first boost's end
    EXPECT_FLOAT_EQ(f.scene->GetTime().timeScale, 2);
    // 210 - 100 leaves 110 s of game time, or 55 real seconds at double speed; 56 takes it just
    // past the end.
    f.Seconds(56);
    EXPECT_FLOAT_EQ(f.scene->GetTime().timeScale, 1);
    EXPECT_FALSE(speed.IsRunning());
}

// Two rewards announced together: the second panel opens when the first is closed, and both
// rewards are granted.
TEST(BonusBoxes, ARewardAnnouncedWhileThePanelShowsWaitsItsTurn) {
    EventsFixture f;
    f.Get<GameEvents::MagnetBoxManager>().OnVideoWatched();
    // No frame runs between the two announcements, so the second meets a panel that already shows
    // the first.
    f.Get<GameEvents::SpeedBoostManager>().OnVideoWatched();
    auto& panel = f.Get<VideoWatchedEffect>();
    EXPECT_EQ(panel.text->text->text, "MAGNET IS WORKING FOR 3 MIN NOW! Hurray!");
    f.Seconds(0.6);
    panel.OnClick_Close();
    // The magnet is granted by the first close, before the second panel has been confirmed.
    EXPECT_TRUE(f.magnet().IsActivated());
    ASSERT_TRUE(panel.IsShowing());
    EXPECT_EQ(panel.text->text->text, "YOU GOT 120 SECONDS X2 BOOST! Nice!");
    // The second panel gets the same wait before its close as the first did.
    f.Seconds(0.6);
    panel.OnClick_Close();
    EXPECT_TRUE(f.Get<GameEvents::SpeedBoostManager>().IsRunning());
    EXPECT_FALSE(panel.IsShowing());
}

}  // namespace
