/*
 * Checks which minion levels the collection lists and how its details view moves through them. The
 * range depends on two numbers, the highest level kept in the prefs and the last level unlocked in
 * the present game; the larger one sets the end. Opening the panel builds the items, so a test
 * sets both numbers first and calls GetItem afterwards. The other tests cover the production
 * figures, the error for a wrong index and the marker for new discoveries.
 */
#include <gtest/gtest.h>

#include "TimedRewardsFixture.hpp"
#include "core/Discoveries.hpp"
#include "progression/collection/ItemsCollection.hpp"

namespace {

using MinionsCollection::DetailsView;
using MinionsCollection::ItemsCollection;

struct CollectionFixture : TimedRewardsFixture {
    CollectionFixture() { Seconds(1.1); }  // the list collection is chosen a second after the start
    ItemsCollection& collection() { return Get<ItemsCollection>(); }
    DetailsView& details() { return *collection().GetNode()->GetComponent<DetailsView>(); }
    // Sets the two numbers apart from each other, because after a prestige the last level falls
    // back while the highest stays.
    void Reached(int highest, int last) {
        prefs.SetInt(ItemsCollection::kHighestKey, highest);
        Get<MinionsManager>().LastUnlockedMinion = last;
    }
};

TEST(CollectionTest, AfterAPrestigeToLevelZeroEveryLevelUpToTheHighestIsListedOnce) {
    CollectionFixture f;
    EXPECT_EQ(f.prefs.GetInt(ItemsCollection::kTypeKey), ItemsCollection::kListType);
    f.Reached(9, 0);
    f.collection().OnClick_CollectionPanel();
    // Levels count from zero, so a highest level of 9 means ten items, even though the present
    // game is back at level 0.
    EXPECT_EQ(f.collection().Collected(), 10);
    EXPECT_EQ(f.collection().collectedText->text->text, "10/505");
    f.collection().OnClick_Close();
    f.collection().OnClick_CollectionPanel();  // twice: no item set up again
    EXPECT_EQ(f.collection().normalItems.size(), 10u);
    for (int level = 0; level < 10; ++level) {
        ASSERT_NE(f.collection().GetItem(level), nullptr);
        EXPECT_EQ(f.collection().GetItem(level)->GetIndex(), level);
        // The player sees level + 1: the item with index 0 is labelled 1.
        EXPECT_EQ(f.collection().GetItem(level)->Number->text->text, std::to_string(level + 1));
    }
    // Reaching further later adds only the new ones.
    f.Get<MinionsManager>().LastUnlockedMinion = 12;
    f.collection().OnClick_CollectionPanel();
    // The last level, 12, now exceeds the stored highest of 9 and takes over: 0 to 12 are 13
    // items.
    EXPECT_EQ(f.collection().normalItems.size(), 13u);
}

TEST(CollectionTest, NextAndPreviousStopAtTheHighestReachedLevelAndAtZero) {
    CollectionFixture f;
    f.Reached(3, 2);
    f.collection().OnClick_CollectionPanel();
    ASSERT_TRUE(f.collection().GetItem(2)->OnClick_DetailsView());
    DetailsView& view = f.details();
    // The end is 3, the highest level ever reached, and not the 2 of the present game.
    EXPECT_EQ(view.lastMinionEvenReached, 3);
    EXPECT_TRUE(view.buttonNext->ActiveSelf());
    view.OnClick_Next();
    EXPECT_EQ(view.item->GetIndex(), 3);
    EXPECT_FALSE(view.buttonNext->ActiveSelf());
    // A press at the end has no effect, even when the handler is called although its button is
    // hidden.
    view.OnClick_Next();
    EXPECT_EQ(view.item->GetIndex(), 3);
    // Three presses lead from 3 to 0; the other two must stop there and not go below zero.
    for (int i = 0; i < 5; ++i) view.OnClick_Previous();
    EXPECT_EQ(view.item->GetIndex(), 0);
    EXPECT_FALSE(view.buttonPrevious->ActiveSelf());
    EXPECT_TRUE(view.buttonNext->ActiveSelf());
}

TEST(CollectionTest, TheDetailsShowBaseAndCurrentProduction) {
    CollectionFixture f;
    f.Reached(4, 4);
    f.wallet().TotalGold = 50;
    f.collection().OnClick_CollectionPanel();
    auto* item = f.collection().GetItem(4);
    ASSERT_TRUE(item->OnClick_DetailsView());
    const double base = f.wallet().Math().GetCoinsAmountMinionProduce(4);
    EXPECT_DOUBLE_EQ(item->GetBaseProduction(), base);
    // 50 gun parts at 1 % each add 50 %, hence the factor 1.5.
    EXPECT_DOUBLE_EQ(f.details().CurrentProduction(base), base * 1.5);  // + 1 % a gun part, no tanks
}

TEST(CollectionTest, GetItemPastTheEndFailsNamingTheIndex) {
    CollectionFixture f;
    // Takes the earlier log entries out, so the message found below comes from this call.
    f.log.Take();
    // There are 505 levels with indexes 0 to 504, so 505 is the first one past the end.
    EXPECT_EQ(f.collection().GetItem(505), nullptr);
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "ItemsCollection::GetItem:: wrong index 505"));
}

TEST(CollectionTest, ADiscoveryAboveLevelThreeLightsTheMarkerUntilTheCollectionOpens) {
    CollectionFixture f;
    Discoveries::Of(f.scene).Run(f.scene, 3);
    // The same wait follows both discoveries, so a marker that stays dark after level 3 is not
    // just late.
    f.Seconds(2.1);
    auto& categories = f.Get<MinionsCollection::MinionsCollection>();
    EXPECT_FALSE(categories.exclamation->ActiveSelf());
    Discoveries::Of(f.scene).Run(f.scene, 4);
    f.Seconds(2.1);
    EXPECT_TRUE(categories.exclamation->ActiveSelf());
    f.collection().OnClick_CollectionPanel();
    EXPECT_FALSE(categories.exclamation->ActiveSelf());
}

}  // namespace
