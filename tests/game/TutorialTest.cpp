#include <gtest/gtest.h>

#include <string>

#include "EventsFixture.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/Minion.hpp"
#include "platform/Display.hpp"
#include "progression/UpgradesManager.hpp"
#include "tutorial/TutorialManager.hpp"

namespace {

// A new player's game: the save has no tutorial step, and the host plays the tutorial.
struct TutorialFixture : EventsFixture {
    explicit TutorialFixture(int storedStep = -1, bool tablet = false) {
        if (tablet) display = platform::Display::Tablet();
        services.tutorialForNewPlayers = true;
        prefs.DeleteAll();
        if (storedStep >= 0) prefs.SetInt("TutorialStep", storedStep);
        scene.reset();
        Boot();
    }
    TutorialManager& tutorial() { return Get<TutorialManager>(); }
    int Step() { return static_cast<int>(tutorial().currentStep); }
    bool Shown(const char* path) {
        engine::Node* node = scene->Find(path);
        return node && node->ActiveInHierarchy();
    }
    Minion* MinionIn(int i) { return dynamic_cast<Minion*>(map().CellAt(i)->Item()); }
    std::vector<std::string> Steps() {
        std::vector<std::string> names;
        for (const auto& e : analytics.Events())
            if (e.name == "tutorial") names.push_back(std::get<std::string>(e.params.at(0).second));
        return names;
    }
    engine::Vec2 Centre(int i) { return map().CellAt(i)->GetNode()->WorldRect().Center(); }
    // A finger's tap where a node is drawn: its centre, or a point inside it near a corner.
    void TapAt(const char* path, engine::Vec2 fraction = {0.5f, 0.5f}) {
        engine::Node* node = scene->Find(path);
        ASSERT_TRUE(node) << path;
        const engine::Rect r = node->WorldRect();
        engine::Vec2 at{r.x + r.width * fraction.x, r.y + r.height * fraction.y};
        scene->Events().PointerDown(0, at);
        Frames(1);
        scene->Events().PointerUp(0, at);
        Frames(1);
    }
    // The panels open on the screen, by name.
    std::vector<std::string> OpenPanels() {
        std::vector<std::string> open;
        for (const auto& child : scene->Root().Children())
            if (child->panel && child->ActiveInHierarchy()) open.push_back(child->Name());
        return open;
    }
    // Closes the new-minion screen as the player's tap does, once it can be closed.
    void CloseDiscovery() {
        Seconds(2);
        Get<MinionsManager>().OnClick_NewMinionDiscovered();
        Seconds(0.1);
    }
};

TEST(Tutorial, APlayerWhoDoesNothingIsWelcomedThenShownTheMergeAndTheGameOpensAfterThePanel) {
    TutorialFixture f;
    EXPECT_FALSE(f.Shown("Canvas/TopBar"));
    f.Seconds(2.1);
    EXPECT_EQ(f.Step(), 0);
    EXPECT_TRUE(f.Shown("Canvas/Tutorial/Welcome"));
    EXPECT_FALSE(f.Get<Clicker>()._isActivated);

    f.Seconds(10);  // the welcome closes by itself
    EXPECT_EQ(f.Step(), 3);
    EXPECT_EQ(f.prefs.GetInt("TutorialStep"), 3);
    EXPECT_FALSE(f.Shown("Canvas/Tutorial/Welcome"));
    EXPECT_TRUE(f.Shown("Canvas/Tutorial/MergeHint"));
    ASSERT_TRUE(f.MinionIn(1) && f.MinionIn(2));
    EXPECT_EQ(f.MinionIn(1)->Index, 0);
    EXPECT_TRUE(f.MinionIn(1)->CanDrag);
    f.Seconds(1);
    EXPECT_TRUE(f.Shown("Canvas/Tutorial/MergeFinger"));

    f.Seconds(8.8);
    EXPECT_EQ(f.MinionIn(1)->Index, 0);
    f.Seconds(1.6);  // 10 s after the welcome closed the two are merged by the tutorial
    EXPECT_TRUE(f.tutorial()._minionsWithTimerMerged);
    int merged = 0;
    for (int i = 0; i < 16; ++i)
        if (Minion* m = f.MinionIn(i)) merged += m->Index == 1;
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(f.Get<MinionsManager>().LastUnlockedMinion, 1);

    f.CloseDiscovery();
    EXPECT_EQ(f.Step(), 4);
    EXPECT_FALSE(f.Shown("Canvas/Tutorial/MergeFinger"));
    f.Seconds(8);
    ASSERT_TRUE(f.Shown("Canvas/TutorialAnimationPanel/Window/NextButton"));
    EXPECT_TRUE(f.Shown("Canvas/TutorialAnimationPanel/Window/Minion5"));
    f.Get<TutorialAnimationPanel>().OnClick_Next();
    f.Seconds(0.6);
    EXPECT_EQ(f.Step(), 9);
    EXPECT_EQ(f.prefs.GetInt("TutorialStep"), 9);
    EXPECT_FALSE(f.Shown("Canvas/TutorialAnimationPanel"));
    EXPECT_TRUE(f.Shown("Canvas/TopBar"));
    EXPECT_TRUE(f.Get<Clicker>()._isActivated);
    EXPECT_EQ(f.Steps(), (std::vector<std::string>{"01_welcome", "02_click_next", "03_on_minions_merged",
                                                   "04_animation_watched"}));
}

TEST(Tutorial, TheAutomaticMergeWaitsForADragToEnd) {
    TutorialFixture f;
    f.Seconds(2.1);
    f.Get<TutorialManager>().OnClick_Next();
    f.Seconds(0.5);
    ASSERT_TRUE(f.MinionIn(1) && f.MinionIn(2));
    // The player picks a minion up and holds it while the 10 s pass.
    engine::Vec2 a = f.Centre(1);
    f.scene->Events().PointerDown(0, a);
    f.Frames(1);
    f.scene->Events().PointerMove(0, {a.x + 40, a.y + 120});
    f.Frames(1);
    f.Seconds(12);
    EXPECT_FALSE(f.tutorial()._minionsWithTimerMerged);
    EXPECT_EQ(f.Step(), 3);
    // Let go in the middle of nowhere: the minion goes home, and then the tutorial merges.
    f.scene->Events().PointerUp(0, {360, 1250});
    f.Seconds(1.2);
    EXPECT_TRUE(f.tutorial()._minionsWithTimerMerged);
    EXPECT_EQ(f.Get<MinionsManager>().LastUnlockedMinion, 1);
}

TEST(Tutorial, ARestartResumesEveryStoredStep) {
    struct Case {
        int stored;
        int step;          // 0.5 s after the resume
        bool welcome;      // the welcome message shows
        bool panel;        // the explanation panel plays
        bool dropTimer;    // the box drop runs
        bool topBar;       // 2.5 s after the resume
    };
    const Case cases[] = {
        {0, 0, true, false, false, false}, {1, 3, false, false, true, false}, {2, 2, false, false, false, false},
        {3, 3, false, false, true, false}, {4, 4, false, true, false, false},  {5, 4, false, true, false, false},
        {6, 9, false, false, true, true},  {7, 9, false, false, true, true},   {8, 9, false, false, true, true},
        {9, 9, false, false, true, true},
    };
    for (const Case& c : cases) {
        TutorialFixture f(c.stored);
        f.Seconds(2.5);
        EXPECT_EQ(f.Step(), c.step) << c.stored;
        EXPECT_EQ(f.prefs.GetInt("TutorialStep"), c.step) << c.stored;
        EXPECT_EQ(f.Shown("Canvas/Tutorial/Welcome"), c.welcome) << c.stored;
        EXPECT_EQ(f.Get<TutorialAnimationPanel>().running, c.panel) << c.stored;
        EXPECT_EQ(f.Get<Clicker>()._isActivated, c.dropTimer) << c.stored;
        f.Seconds(2);
        EXPECT_EQ(f.Shown("Canvas/TopBar"), c.topBar) << c.stored;
    }
}

TEST(Tutorial, ARestartAfterTheMergeButBeforeItsScreenClosedGoesOnToThePanel) {
    TutorialFixture f(3);
    f.Spawn(4, 1);
    f.Seconds(2.1);
    EXPECT_EQ(f.Step(), 3);
    f.Seconds(2);
    EXPECT_EQ(f.Step(), 4);
    EXPECT_TRUE(f.Get<TutorialAnimationPanel>().running);
}

TEST(Tutorial, HostsThatStartNewPlayersPastTheTutorialStoreItFinished) {
    EventsFixture f;
    EXPECT_EQ(f.prefs.GetInt("TutorialStep", -1), 9);
    EXPECT_EQ(static_cast<int>(f.Get<TutorialManager>().currentStep), 9);
    EXPECT_TRUE(f.scene->Find("Canvas/TopBar")->ActiveInHierarchy());
}

// Steps kept from older versions on a board without their minions or boxes: the tutorial still
// reaches its end instead of waiting for good with the top bar hidden.
TEST(Tutorial, AnOldStepOnAnEmptyBoardStillLeadsToTheEnd) {
    for (int stored : {1, 2}) {
        TutorialFixture f(stored);
        f.Seconds(2.5 + 10.5);
        EXPECT_EQ(f.Step(), 3) << stored;
        EXPECT_TRUE(f.Get<Clicker>()._isActivated) << stored;
        for (int i = 0; i < 12 && f.Step() == 3; ++i) {
            f.Seconds(5);
            if (f.Shown("Canvas/NewMinionScreen")) f.CloseDiscovery();
        }
        EXPECT_EQ(f.Step(), 4) << stored;
        f.Seconds(8);
        f.Get<TutorialAnimationPanel>().OnClick_Next();
        f.Seconds(1);
        EXPECT_EQ(f.Step(), 9) << stored;
    }
}

}  // namespace

namespace {

const char* const kMainScreenButtons[] = {"Canvas/UpgradesButton", "Canvas/DoubleProductionButton",
                                          "Canvas/SettingsButton", "Canvas/WalletButton", "Canvas/LevelBar"};

// Until the explanation panel is closed no button of the main screen opens anything over the
// tutorial, while the welcome's Next and a drag on the board work; afterwards the buttons do.
TEST(TutorialCover, NothingOpensOverTheTutorialUntilItLetsThePlayerGo) {
    TutorialFixture f;
    f.Seconds(0.5);  // before the welcome shows, too
    for (const char* button : kMainScreenButtons) f.TapAt(button);
    EXPECT_EQ(f.OpenPanels(), std::vector<std::string>{});
    f.Seconds(1.6);
    ASSERT_TRUE(f.Shown("Canvas/Tutorial/Welcome"));
    for (const char* button : kMainScreenButtons)
        for (engine::Vec2 at : {engine::Vec2{0.5f, 0.5f}, {0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}})
            f.TapAt(button, at);
    EXPECT_EQ(f.OpenPanels(), std::vector<std::string>{});
    f.TapAt("Canvas/Tutorial/Welcome/NextButton");
    f.Seconds(0.5);
    ASSERT_EQ(f.Step(), 3);
    for (const char* button : kMainScreenButtons) f.TapAt(button);
    EXPECT_EQ(f.OpenPanels(), std::vector<std::string>{});

    // The player's own merge on the board.
    engine::Vec2 a = f.Centre(1), b = f.Centre(2);
    f.scene->Events().PointerDown(0, a);
    f.Frames(1);
    for (int i = 1; i <= 6; ++i) {
        f.scene->Events().PointerMove(0, {a.x + (b.x - a.x) * static_cast<float>(i) / 6, a.y});
        f.Frames(1);
    }
    f.scene->Events().PointerUp(0, b);
    f.Frames(2);
    EXPECT_EQ(f.Get<MinionsManager>().LastUnlockedMinion, 1);
    f.CloseDiscovery();
    EXPECT_EQ(f.Step(), 4);
    f.Seconds(0.5);  // the explanation panel is on its way
    for (const char* button : kMainScreenButtons) f.TapAt(button);
    f.Seconds(8);
    EXPECT_EQ(f.OpenPanels(), std::vector<std::string>{"TutorialAnimationPanel"});
    f.TapAt("Canvas/TutorialAnimationPanel/Window/NextButton");
    f.Seconds(0.6);
    ASSERT_EQ(f.Step(), 9);
    f.TapAt("Canvas/UpgradesButton");
    EXPECT_EQ(f.OpenPanels(), std::vector<std::string>{"UpgradesPanel"});
}

// A window made wider (a tablet's 3:4) widens the screen: the buttons at its edges stay out of
// reach too.
TEST(TutorialCover, AWidenedScreenIsCoveredToItsEdges) {
    TutorialFixture f;
    f.scene->Root().sizeDelta.x = 960;
    f.Seconds(2.1);
    ASSERT_TRUE(f.Shown("Canvas/Tutorial/Welcome"));
    for (const char* button : kMainScreenButtons) f.TapAt(button);
    EXPECT_EQ(f.OpenPanels(), std::vector<std::string>{});
    EXPECT_GT(f.scene->Find("Canvas/SettingsButton")->WorldRect().x, 720) << "the settings moved with the edge";
}

// A panel that opens by itself while the explanation plays goes under it.
TEST(TutorialCover, ThePanelThatOpensWhileTheExplanationPlaysStaysUnderIt) {
    TutorialFixture f(4);
    f.Seconds(4);
    ASSERT_TRUE(f.Shown("Canvas/TutorialAnimationPanel"));
    f.Get<Upgrades::UpgradesManager>().OnClick_OpenUpgradesPanel();
    f.Frames(1);
    ASSERT_TRUE(f.Shown("Canvas/UpgradesPanel"));
    const auto order = f.OpenPanels();  // in drawing order
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), "TutorialAnimationPanel");
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The merge hint leaves the two weapons, their level badges and the finger's path in sight.
TEST(TutorialCover, TheMergeHintCoversNoWeaponNorItsBadge) {
    for (bool tablet : {false, true}) {
        TutorialFixture f(-1, tablet);
        f.Seconds(2.1);
        f.tutorial().OnClick_Next();
        f.Seconds(1);
        const engine::Node* hint = f.scene->Find("Canvas/Tutorial/MergeHint");
        ASSERT_TRUE(hint && hint->ActiveInHierarchy());
        for (int cell : {1, 2}) {
            const engine::Node* badge = f.scene->Find("Canvas/Board/Cell" + std::to_string(cell) + "/Number");
            ASSERT_TRUE(badge && badge->ActiveInHierarchy());
            EXPECT_FALSE(Overlap(hint->WorldRect(), badge->WorldRect())) << "tablet " << tablet << " cell " << cell;
            EXPECT_FALSE(Overlap(hint->WorldRect(), f.MinionIn(cell)->GetNode()->WorldRect())) << "tablet " << tablet;
        }
    }
}

// Each merge flash of the explanation is a short burst: the weapon it makes is in sight soon
// after, and the last picture stays clear while the player reads the text.
TEST(TutorialCover, TheExplanationFlashesGoAgain) {
    TutorialFixture f(4);
    auto& panel = f.Get<TutorialAnimationPanel>();
    f.Seconds(2.1 + 1 + 0.5 + 0.5 + 0.5 + 0.25 + 0.25 + 0.1);  // the first flash has just come
    EXPECT_TRUE(panel.flashes[0]->ActiveInHierarchy());
    f.Seconds(0.5);
    EXPECT_TRUE(panel.minions[2]->ActiveInHierarchy());
    EXPECT_FALSE(panel.flashes[0]->ActiveInHierarchy());
    f.Seconds(5);
    ASSERT_TRUE(panel.nextButton->ActiveInHierarchy());
    EXPECT_TRUE(panel.minions[4]->ActiveInHierarchy());
    EXPECT_FALSE(panel.flashes[1]->ActiveInHierarchy());
}

}  // namespace
