#include <gtest/gtest.h>

#include "core/GameMath.hpp"

namespace {

struct Entry {
    int index;
    double value;
};

// Exact to the last bit: the table is built by repeated multiplication, not by a power function.
TEST(GameMath, PublishedEntries) {
    GameMath math;
    math.FillList();
    const Entry entries[] = {
        {0, 3.5},
        {1, 11.200000166893005},
        {10, 394065.02611517825},
        {11, 630504.0511795275},          // the halving starts here
        {99, 1.7901381295297802e50},
        {504, 6.896526090631058e254},     // the top level
        {505, 4.4137767637742756e255},    // the spare entry is not halved
    };
    for (const Entry& e : entries) EXPECT_EQ(math.GetCoinsAmountMinionProduce(e.index), e.value) << e.index;
    EXPECT_EQ(GameMath::WeaponFactor, 3.200000047683716);
}

TEST(GameMath, EachEntryGrowsFromThePreviousOne) {
    const auto& table = GameMath::BaseTable();
    const double f = GameMath::WeaponFactor;
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(table[i], table[i - 1] * f) << i;
    EXPECT_EQ(table[11], table[10] * f * 0.5);
    for (int i = 12; i <= 504; ++i) ASSERT_EQ(table[i], table[i - 1] * f) << i;  // halving is exact
    EXPECT_EQ(table[505], table[504] * 2.0 * f);
}

TEST(GameMath, OutsideTheTableProducesNothing) {
    GameMath math;
    EXPECT_EQ(math.GetCoinsAmountMinionProduce(0), 0.0);  // not built yet
    math.FillList();
    for (int index : {-1, 506, 100000}) {
        EXPECT_EQ(math.GetCoinsAmountMinionProduce(index), 0.0) << index;
        EXPECT_FALSE(math.SetValueIntoMinionsProduceList(index, 1.0)) << index;
    }
}

TEST(GameMath, RebuildingKeepsRarityChanges) {
    GameMath math;
    math.FillList();
    ASSERT_TRUE(math.SetValueIntoMinionsProduceList(4, math.GetCoinsAmountMinionProduce(4) * 1.5));
    double changed = math.GetCoinsAmountMinionProduce(4);
    math.FillList();  // the game scene started again
    EXPECT_EQ(math.GetCoinsAmountMinionProduce(4), changed);

    GameMath other;  // another game starts from the base values
    other.FillList();
    EXPECT_EQ(other.GetCoinsAmountMinionProduce(4), GameMath::BaseTable()[4]);
    EXPECT_NE(other.GetCoinsAmountMinionProduce(4), changed);
}

}  // namespace
