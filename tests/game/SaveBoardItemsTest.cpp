#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SaveFixture.hpp"
#include "core/Minion.hpp"
#include "engine/Node.hpp"
#include "events/CoinsBox.hpp"
#include "events/GiftBox.hpp"
#include "events/MysteryBox.hpp"
#include "events/TimedCrate.hpp"
#include "minigames/PickABox.hpp"
#include "minigames/ThrowingKnifes.hpp"

namespace {

// The boxes that are kept as themselves: the knives box, the pick-a-box gift and the timed
// rewards' crates come back in their cells, still to be opened, and an opened one never does.
struct SaveBoardItemsTest : SaveFixture, ::testing::Test {
    enum class Leave { Quit, PauseAndKill };

    struct Kind {
        const char* name;  // the item kind the cell shows
        std::function<void(SaveBoardItemsTest&)> drop;
        // Taps the item and answers whether its reward came (a panel, coins or a box).
        std::function<bool(SaveBoardItemsTest&, int cell)> open;
    };

    // A board that produces coins, with level 6 found (every timed crate drops from there on).
    void StartAGame() {
        scene.reset();
        prefs.DeleteAll();
        Boot();
        Seconds(3.5);
        Minions().SpawnMinionExecute(CellAt(0), 5, 0.f);
        Minions().LastUnlockedMinion = 6;
        Seconds(2.1);  // a production pass: the minions produce coins
    }
    void GoAway(Leave leave) {
        if (leave == Leave::Quit)
            Restart();
        else
            KillAfterPause();
        Seconds(1.5);
    }
    int CellOf(const std::string& kind) const {
        for (int i = 0; i < 16; ++i)
            if (CellItem* item = CellAt(i).Item(); item && item->ItemKind() == kind) return i;
        return -1;
    }
    template <typename T>
    T* ItemIn(int cell) const {
        return dynamic_cast<T*>(CellAt(cell).Item());
    }
    bool Unbox(int cell) {
        auto* crate = ItemIn<TimedCrate>(cell);
        if (!crate) return false;
        crate->OnClick_Unbox();
        Frames(1);
        return true;
    }

    static std::vector<Kind> Kinds() {
        return {
            {"knives_box", [](auto& t) { t.scene->template Get<ThrowingKnifesBoxSpawner>()->SpawnBox(); },
             [](auto& t, int cell) {
                 auto* box = t.template ItemIn<ThrowingKnifesBox>(cell);
                 if (!box) return false;
                 box->OnClick_OpenPanel();
                 t.Frames(1);
                 return t.scene->template Get<ThrowingKnifesManager>()->IsOpen();
             }},
            {"pick_a_box", [](auto& t) { t.scene->template Get<PickABoxMinigame::GiftBoxSpawner>()->SpawnBox(); },
             [](auto& t, int cell) {
                 auto* box = t.template ItemIn<PickABoxMinigame::GiftBox>(cell);
                 if (!box) return false;
                 box->OnClick_Open();
                 t.Frames(1);
                 return t.scene->template Get<PickABoxMinigame::Game>()->IsOpen();
             }},
            {CoinsBox::kCrateKind, [](auto& t) { t.scene->template Get<CoinsBox>()->DropStep(); },
             [](auto& t, int cell) {
                 const double before = t.Wallet().TotalCoins;
                 return t.Unbox(cell) && t.scene->template Get<CoinsBox>()->IsPanelShown() &&
                        t.Wallet().TotalCoins > before;
             }},
            {MysteryBox::kCrateKind, [](auto& t) { t.scene->template Get<MysteryBox>()->DropStep(); },
             [](auto& t, int cell) { return t.Unbox(cell) && t.scene->template Get<MysteryBox>()->IsPanelShown(); }},
            {GiftBox::kCrateKind,
             [](auto& t) {
                 auto& gift = *t.scene->template Get<GiftBox>();
                 gift.MakeAvailableNow();
                 t.Frames(1);
                 gift.OnClick_GetGift();
             },
             [](auto& t, int cell) {
                 if (!t.Unbox(cell)) return false;
                 t.Frames(1);
                 return t.Content(cell).rfind("box ", 0) == 0;  // the gift opens into a shop box
             }},
        };
    }
};

TEST_F(SaveBoardItemsTest, EachKeptBoxComesBackInItsCellAndStillPays) {
    for (const Kind& kind : Kinds())
        for (Leave leave : {Leave::Quit, Leave::PauseAndKill}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", leave " << static_cast<int>(leave));
            StartAGame();
            kind.drop(*this);
            Frames(2);
            const int cell = CellOf(kind.name);
            ASSERT_GE(cell, 0) << "dropped";

            GoAway(leave);
            EXPECT_EQ(CellOf(kind.name), cell);
            EXPECT_FALSE(CellAt(cell).IsEmpty);
            EXPECT_EQ(Content(0), "minion 5");
            EXPECT_TRUE(kind.open(*this, cell)) << "tappable, with its reward";
            EXPECT_TRUE(Errors().empty()) << Errors().front();
        }
}

// The coins crate pays when it opens and the gift crate turns into a shop box: spent at once.
TEST_F(SaveBoardItemsTest, ACrateThatPaysWhenOpenedNeverComesBack) {
    for (const Kind& kind : Kinds()) {
        if (std::string(kind.name) != CoinsBox::kCrateKind && std::string(kind.name) != GiftBox::kCrateKind) continue;
        for (Leave leave : {Leave::Quit, Leave::PauseAndKill}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", leave " << static_cast<int>(leave));
            StartAGame();
            kind.drop(*this);
            Frames(2);
            const int cell = CellOf(kind.name);
            ASSERT_GE(cell, 0);
            // Saved with the box on the board, then opened: the next save drops it.
            ASSERT_TRUE(Saver().SaveToPreferences());
            ASSERT_TRUE(kind.open(*this, cell));

            GoAway(leave);
            EXPECT_EQ(CellOf(kind.name), -1);
            EXPECT_EQ(prefs.GetInt("BoardItemsCount"), 0);
        }
    }
}

TEST_F(SaveBoardItemsTest, KeptBoxesAreStoredWithTheBoardUnderTheirOwnKeys) {
    StartAGame();
    scene->Get<ThrowingKnifesBoxSpawner>()->SpawnBox();
    scene->Get<CoinsBox>()->DropStep();
    scene->Get<CoinsBox>()->DropStep();  // two crates of one kind
    Frames(2);
    ASSERT_TRUE(Saver().SaveToPreferences());
    EXPECT_EQ(prefs.GetInt("AllMinionsCount"), 1) << "the minion list holds minions and plain boxes only";
    ASSERT_EQ(prefs.GetInt("BoardItemsCount"), 3);
    std::vector<std::string> kinds;
    for (int i = 0; i < 3; ++i) {
        kinds.push_back(prefs.GetString("BoardItemsKinds" + std::to_string(i)));
        const int cell = prefs.GetInt("BoardItemsCellsIndexes" + std::to_string(i));
        EXPECT_EQ(std::string(CellAt(cell).Item()->ItemKind()), kinds.back());
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"CoinsBoxCrate", "CoinsBoxCrate", "knives_box"}));
}

// A knives box that a discovery earned while the board was full is still owed after a restart.
TEST_F(SaveBoardItemsTest, AKnivesBoxWaitingForAFreeCellIsStillOwedAfterARestart) {
    StartAGame();
    for (int cell = 1; cell < 16; ++cell) Minions().SpawnMinionExecute(CellAt(cell), 0, 0.f);
    Frames(1);
    auto* knives = scene->Get<ThrowingKnifesBoxSpawner>();
    knives->SpawnBox();
    ASSERT_TRUE(knives->RetryPending());
    Restart();
    Seconds(1.5);
    ASSERT_TRUE(scene->Get<ThrowingKnifesBoxSpawner>()->RetryPending());
    scene->Destroy(*CellAt(9).Minions().front()->GetNode());
    CellAt(9).IsEmpty = true;
    Seconds(2.5);
    EXPECT_EQ(Content(9), "knives_box -1");
}

// A damaged list loses the damaged boxes only, each named in the log.
TEST_F(SaveBoardItemsTest, DamagedKeptBoxesAreSkippedWithAnError) {
    StartAGame();
    Restart();
    Seconds(1.5);
    prefs.SetInt("BoardItemsCount", 4);
    prefs.SetString("BoardItemsKinds0", "MagnetBox");  // bonus boxes are never kept
    prefs.SetInt("BoardItemsCellsIndexes0", 3);
    prefs.SetString("BoardItemsKinds1", "knives_box");
    prefs.SetInt("BoardItemsCellsIndexes1", 0);  // the minion's cell
    prefs.SetString("BoardItemsKinds2", "MysteryBoxCrate");
    prefs.SetInt("BoardItemsCellsIndexes2", 99);
    prefs.SetString("BoardItemsKinds3", "CoinsBoxCrate");
    prefs.SetInt("BoardItemsCellsIndexes3", 7);
    scene.reset();
    log.Take();
    Boot();
    Seconds(1.5);
    EXPECT_EQ(Content(0), "minion 5");
    EXPECT_EQ(Content(7), "CoinsBoxCrate -1");
    EXPECT_EQ(Content(3), "");
    EXPECT_EQ(Errors().size(), 3u);
}

}  // namespace

namespace {

// A box whose screen is open keeps its reward until that is settled: the fight decided, a gift
// box picked, the mystery panel closed (which drops its box). Until then the game going away
// brings the box back; once settled, never.
TEST_F(SaveBoardItemsTest, AnOpenedBoxComesBackUntilItsRewardIsSettled) {
    struct Case {
        const char* kind;
        std::function<void(SaveBoardItemsTest&)> settle;
    };
    const std::vector<Case> cases = {
        {"knives_box",
         [](SaveBoardItemsTest& t) {
             auto& fight = *t.scene->Get<ThrowingKnifesManager>();
             fight.OnClick_Tap();  // level 6 against the first enemy: one throw wins
             t.Seconds(0.5);
             ASSERT_TRUE(fight.Won());
         }},
        {"pick_a_box",
         [](SaveBoardItemsTest& t) {
             t.Seconds(1);
             auto& game = *t.scene->Get<PickABoxMinigame::Game>();
             ASSERT_TRUE(game.CanPick());
             game.Pick(*game.boxesLst.front());
         }},
        {MysteryBox::kCrateKind,
         [](SaveBoardItemsTest& t) {
             t.Seconds(1.1);  // the close button shows after a second
             t.scene->Get<MysteryBox>()->OnClick_Close();
         }},
    };
    const std::vector<Kind> kinds = Kinds();
    for (const Case& c : cases)
        for (bool settled : {false, true})
            for (Leave leave : {Leave::Quit, Leave::PauseAndKill}) {
                SCOPED_TRACE(testing::Message() << c.kind << (settled ? ", settled" : ", open") << ", leave "
                                                << static_cast<int>(leave));
                StartAGame();
                const Kind& kind = *std::find_if(kinds.begin(), kinds.end(),
                                                 [&](const Kind& k) { return std::string(k.name) == c.kind; });
                kind.drop(*this);
                Frames(2);
                const int cell = CellOf(c.kind);
                ASSERT_GE(cell, 0);
                ASSERT_TRUE(kind.open(*this, cell));
                if (settled) c.settle(*this);
                const double coins = Wallet().TotalCoins;
                GoAway(leave);
                if (settled) {
                    EXPECT_EQ(CellOf(c.kind), -1);
                    EXPECT_GE(Wallet().TotalCoins, coins) << "what it paid is kept";
                } else {
                    EXPECT_EQ(CellOf(c.kind), cell) << "back where it lay";
                }
                EXPECT_TRUE(Errors().empty()) << Errors().front();
            }
}

}  // namespace

namespace {

// The box of a mystery panel closed on a full board is owed until a cell frees, across restarts
// too, and it drops only once the saved minions are all back.
TEST_F(SaveBoardItemsTest, AMysteryBoxOwedOnAFullBoardIsStillOwedAfterARestart) {
    for (Leave leave : {Leave::Quit, Leave::PauseAndKill}) {
        SCOPED_TRACE(static_cast<int>(leave));
        StartAGame();
        auto* mystery = scene->Get<MysteryBox>();
        mystery->OpenPanel("MYSTERY BOX");
        const int offered = mystery->currMinionIndex;
        for (int cell = 1; cell < 16; ++cell) Minions().SpawnMinionExecute(CellAt(cell), 0, 0.f);
        Seconds(1.1);  // the close button shows after a second
        mystery->OnClick_Close();
        ASSERT_EQ(mystery->OwedBoxes(), std::vector<int>{offered});

        GoAway(leave);
        EXPECT_EQ(scene->Get<MysteryBox>()->OwedBoxes(), std::vector<int>{offered});
        Seconds(2);
        for (int cell = 0; cell < 16; ++cell) EXPECT_EQ(CellAt(cell).Minions().size(), 1u) << cell;
        scene->Destroy(*CellAt(9).Minions().front()->GetNode());
        CellAt(9).IsEmpty = true;
        Seconds(1.5);
        EXPECT_TRUE(scene->Get<MysteryBox>()->OwedBoxes().empty());
        EXPECT_EQ(Content(9).rfind("box ", 0), 0u) << Content(9);
        EXPECT_EQ(prefs.GetInt(MysteryBox::kOwedCountKey), 0);
    }
}

}  // namespace
