/*
 * Plays the minion shop inside a running game scene: discovered levels open rows, a purchase takes
 * the coins and puts a box on the board, and the row's price grows with its count. Tests first
 * stop the ordinary box drops, so that the board holds what they put there, then set the
 * discovered level, then buy or ask for the video offer. The counts are also followed through a
 * restart and out of the older version's file. Prices are compared with a formula kept here, apart
 * from the shop's own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SaveFixture.hpp"
#include "TimedRewardsFixture.hpp"
#include "core/Crate.hpp"
#include "progression/achievements/Achievements.hpp"
#include "progression/shop/Shop.hpp"

namespace {

using MinionShop::MinionItem;
using MinionShop::Shop;
using MinionShop::WatchToGetMinionFromShop;

// Two fixtures given the same prefs and clock act as two runs of one player's game.
struct ShopFixture : TimedRewardsFixture {
    // Past the saved board's first second, before the drop timer starts.
    explicit ShopFixture(platform::MemoryPrefs* p = nullptr, platform::SettableClock* c = nullptr)
        : TimedRewardsFixture(p, c) {
        Seconds(1.6);
    }

    Shop& shop() { return Get<Shop>(); }
    // A player who has discovered `level`, with the rows it opens laid out.
    void Reach(int level) {
        // The level is written straight into the manager, so the frame after it is needed for the
        // shop to notice and lay out its rows.
        Get<MinionsManager>().LastUnlockedMinion = level;
        Frames(1);
    }
    // Cells before keepFree are left as they are, and occupied ones are skipped. The rest get
    // levels 0, 1, 2, 0 and so on by cell index.
    void FillBoard(int keepFree = 0) {
        auto& cells = scene.Get<Map>()->Cells;
        for (std::size_t i = keepFree; i < cells.size(); ++i)
            if (cells[i]->IsEmpty) Get<MinionsManager>().SpawnMinionExecute(*cells[i], static_cast<int>(i % 3), 0.f);
        Frames(1);
    }
    // Counts just the boxes that were bought; one earned by a video has fromShop unset. The cast
    // gives null for an empty cell or a minion, which skips it.
    int ShopBoxes() {
        int n = 0;
        for (Cell* c : scene.Get<Map>()->Cells)
            if (auto* crate = dynamic_cast<Crate*>(c->Item())) n += crate->fromShop ? 1 : 0;
        return n;
    }
};

// The factor is the float 1.15f widened to double, about 1.14999998. A double 1.15 would differ by
// far more than EXPECT_DOUBLE_EQ tolerates.
double Grown(double base, int count) { return base * std::pow(static_cast<double>(1.15f), count); }

TEST(ShopTest, RowROpensAtLevelRPlusFiveAndSellsLevelRPlusOne) {
    ShopFixture f;
    f.StopBoxDrops();
    f.Reach(8);
    // Row r needs level r + 5, so level 8 opens rows 0 to 3.
    EXPECT_EQ(f.shop().UnlockedRows(), 4);
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(f.shop().Row(r)->Locked) << r;
        EXPECT_EQ(f.shop().Row(r)->Index, r + 1);
        EXPECT_DOUBLE_EQ(f.shop().Row(r)->price, Grown(f.shop().BasePrice(r + 1), 1));  // the first is 1.15 x base
    }
    EXPECT_TRUE(f.shop().Row(4)->Locked);  // the next row is shown locked
    EXPECT_DOUBLE_EQ(f.shop().BasePrice(1), f.shop().Prices[0]);

    // A prestige that sets the levels back closes the rows it took away.
    f.Reach(5);
    EXPECT_EQ(f.shop().UnlockedRows(), 1);
    // With one row open, row 1 is next in line, so row 2 is the first that must be hidden
    // altogether.
    EXPECT_FALSE(f.shop().Row(2)->GetNode()->ActiveSelf());
}

TEST(ShopTest, ExactlyThePriceBuysAndTheThirdPurchaseCostsBaseTimes115Cubed) {
    ShopFixture f;
    f.StopBoxDrops();
    f.Reach(8);
    MinionItem& row = *f.shop().Row(1);
    const double base = f.shop().BasePrice(2);
    for (int count = 1; count <= 3; ++count) {
        ASSERT_DOUBLE_EQ(row.price, Grown(base, count));
        // The wallet holds the price to the last bit, so the purchase passes only if the
        // comparison includes equality, and it must leave exactly 0. The three prices are 1.15,
        // 1.3225 and about 1.5209 times the base.
        f.wallet().TotalCoins = row.price;
        ASSERT_TRUE(row.OnClick_Buy()) << count;
        EXPECT_EQ(f.wallet().TotalCoins, 0);
    }
    EXPECT_EQ(f.ShopBoxes(), 3);
    EXPECT_EQ(f.Get<Achievements>().Find(AchievementsEnum::TinySpender)->currPoints, 3);

    // The price has moved on to the fourth step by now; nextafter gives the largest double below
    // it.
    f.wallet().TotalCoins = std::nextafter(row.price, 0.0);  // a hair short
    EXPECT_FALSE(row.OnClick_Buy());
    EXPECT_EQ(f.ShopBoxes(), 3);
}

TEST(ShopTest, APurchaseWithNoEmptyCellCostsNothing) {
    ShopFixture f;
    f.StopBoxDrops();
    f.Reach(8);
    f.FillBoard();
    MinionItem& row = *f.shop().Row(0);
    const double price = row.price;
    f.wallet().TotalCoins = 1e9;
    EXPECT_FALSE(row.OnClick_Buy());
    EXPECT_EQ(f.wallet().TotalCoins, 1e9);
    // An unchanged price shows that the refused purchase did not raise the row's count either.
    EXPECT_EQ(row.price, price);
    EXPECT_EQ(f.ShopBoxes(), 0);
}

// The first edition kept the counts in its save file; the current save lost them on a restart.
TEST(ShopTest, PurchaseCountsSurviveARestart) {
    platform::SettableClock clock{platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc)};
    platform::MemoryPrefs prefs;
    double base = 0;
    {
        // The block ends the first scene before the second one starts on the same prefs.
        ShopFixture f(&prefs, &clock);
        f.StopBoxDrops();
        f.Reach(8);
        base = f.shop().BasePrice(1);
        for (int i = 0; i < 2; ++i) {
            f.wallet().TotalCoins = f.shop().Row(0)->price;
            ASSERT_TRUE(f.shop().Row(0)->OnClick_Buy());
        }
        f.scene.SendApplicationQuit();
    }
    ShopFixture again(&prefs, &clock);
    again.Reach(8);
    // A row's count starts at 1, as the untouched row below shows, so two purchases make 3 and the
    // next price is base x 1.15 cubed.
    EXPECT_EQ(again.shop().Row(0)->HowManyBought, 3);
    EXPECT_DOUBLE_EQ(again.shop().Row(0)->price, Grown(base, 3));
    EXPECT_EQ(again.shop().Row(1)->HowManyBought, 1);
}

TEST(ShopTest, TheLegacyFilesCountsOpenTheRowsAtTheirPricesAndAreStoredAgain) {
    // The plain save fixture is used because the file must be in place before Boot, while
    // ShopFixture has already run its scene when its constructor returns.
    SaveFixture f;
    platform::nrbf::SaveData data;
    data.TotalCoins = 10;
    data.LastUnlockedMinionIndex = 6;
    // The counts are taken as exponents just as they stand: 3 prices row 0 at base x 1.15 cubed,
    // and 0 leaves row 1 at its bare base. Level 6 opens two rows, so the 7 belongs to one still
    // closed.
    data.HowManyWasBoughtLst = {3, 0, 7};
    f.WriteLegacyFile(data);
    f.Boot();
    f.Frames(2);
    Shop& shop = *f.scene->Get<Shop>();
    ASSERT_EQ(shop.UnlockedRows(), 2);
    EXPECT_DOUBLE_EQ(shop.Row(0)->price, Grown(shop.BasePrice(1), 3));
    EXPECT_DOUBLE_EQ(shop.Row(1)->price, shop.BasePrice(2));
    // A row the file counted but the levels do not open yet keeps its count for later.
    EXPECT_EQ(f.prefs.GetInt("ShopHowManyBought2"), 7);
}

TEST(ShopTest, TheVideoOfferNeedsLevelFiveAndAnEmptyCell) {
    ShopFixture f;
    f.StopBoxDrops();
    // Opens the shop anew on each call, so that the offer is judged by the present level and
    // board, and returns the rows showing it. The expected row is the highest open one: level 5
    // gives row 0, level 7 gives row 2.
    auto offered = [&f] {
        f.shop().OnClick_Shop();
        std::vector<int> rows;
        for (std::size_t r = 0; r < f.shop().MinionItemsLst.size(); ++r)
            if (f.shop().MinionItemsLst[r]->WatchShown()) rows.push_back(static_cast<int>(r));
        return rows;
    };
    f.Reach(4);
    EXPECT_TRUE(offered().empty());
    f.Reach(5);
    EXPECT_EQ(offered(), std::vector<int>{0});
    f.Reach(7);
    EXPECT_EQ(offered(), std::vector<int>{2});
    f.FillBoard();
    EXPECT_TRUE(offered().empty());
}

TEST(ShopTest, AWatchedVideoDropsTheRowsLevelAndAFullBoardKeepsItOwed) {
    ShopFixture f;
    f.StopBoxDrops();
    f.Reach(7);
    f.FillBoard(1);  // one cell left
    f.shop().OnClick_Shop();
    MinionItem& row = *f.shop().Row(2);
    ASSERT_TRUE(row.WatchShown());
    row.OnClick_WatchVideo();
    f.Seconds(0.6);
    Crate* box = dynamic_cast<Crate*>(f.cell(0).Item());
    ASSERT_NE(box, nullptr);
    // Row 2 sells level 3, and the video's box carries that same level.
    EXPECT_EQ(box->MinionIndex, 3);
    EXPECT_FALSE(box->fromShop);
    auto& offer = f.Get<WatchToGetMinionFromShop>();
    EXPECT_TRUE(offer.SuccessPanel->ActiveSelf());
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the text is left open.
    EXPECT_EQ(offer.DescriptionText->text->text.rfind("You just received your free ", 0), 0u);

    // The board filled up while a second video played: the box waits for a free cell.
    offer.WatchVideoForMinion(3);
    f.Seconds(0.6);
    // The debt is kept in the prefs as text, holding the level of the box.
    EXPECT_EQ(f.prefs.GetString("ShopVideoOwedMinion"), "3");
    f.scene.Destroy(*box->GetNode());
    // The test marks the cell empty itself after destroying the box; the two frames then let the
    // owed box drop, and its key must go with it.
    f.cell(0).IsEmpty = true;
    f.Frames(2);
    EXPECT_NE(dynamic_cast<Crate*>(f.cell(0).Item()), nullptr);
    EXPECT_FALSE(f.prefs.HasKey("ShopVideoOwedMinion"));
}

}  // namespace
