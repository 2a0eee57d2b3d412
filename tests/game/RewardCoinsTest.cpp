#include <gtest/gtest.h>

#include "ProgressionFixture.hpp"
#include "engine/Node.hpp"
#include "events/RewardEffect.hpp"

namespace {

// Two rewards' coins in a row (a level-up's, then the welcome back's): the first, landed and
// resting at the counter with its amount, goes when the next flies, so their amounts never sit
// on top of each other there.
TEST(RewardCoinsTest, ACoinRestingAtTheCounterGoesWhenAnotherRewardsCoinFlies) {
    ProgressionFixture f;
    engine::Node* first = f.scene.Find("Canvas/RewardCoin");
    engine::Node* second = f.scene.Find("Canvas/WelcomeBackCoin");
    ASSERT_TRUE(first && second);
    auto effectOf = [&f](engine::Node* coin) -> GameEvents::RewardEffect* {
        for (const auto& c : f.scene.Components())
            if (auto* e = dynamic_cast<GameEvents::RewardEffect*>(c.get()); e && e->rewardCoinGO == coin) return e;
        return nullptr;
    };
    GameEvents::RewardEffect* firstEffect = effectOf(first);
    GameEvents::RewardEffect* secondEffect = effectOf(second);
    ASSERT_TRUE(firstEffect && secondEffect);

    const double before = f.wallet().TotalCoins;
    firstEffect->PlayRewardEffect(100);
    f.Seconds(1.5);  // landed, counting in
    ASSERT_TRUE(first->ActiveSelf());
    secondEffect->PlayRewardEffect(50);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    f.Seconds(4);
    EXPECT_DOUBLE_EQ(f.wallet().TotalCoins - before, 150) << "both are paid all the same";
}

}  // namespace
