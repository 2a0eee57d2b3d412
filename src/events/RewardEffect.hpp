#pragma once

#include <deque>
#include <functional>

#include "core/OwedReward.hpp"
#include "engine/Geometry.hpp"
#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace GameEvents {

// The coin that flies to the coin counter and credits the coins when the counter has counted
// them up. One reward plays per 3 s; a reward that comes sooner waits its turn. Coins (and gems)
// still flying or waiting are owed (OwedReward): the app going away credits them then, once.
class RewardEffect : public engine::Component {
public:
    static constexpr double kPlayInterval = 3;
    static constexpr double kFlightSeconds = 1;
    static constexpr double kHideAfter = 5;
    static constexpr double kGemCountSeconds = 0.5;

    engine::Node* rewardCoinGO = nullptr;
    engine::Node* totalCoinsParent = nullptr;  // the coin counter's label
    engine::Node* totalGemsLabel = nullptr;
    engine::Vec2 startPos{0, 0};
    engine::Vec2 endPos{0, 0};
    double rewardAmount = 0;
    bool canPlay = true;

    void PlayRewardEffect(double coins);
    void PlayRewardEffectXCoins(int gems);
    void SetStartPositionAndDisplayCoinWithDelay(float seconds);
    std::size_t Queued() const;
    // Coins and gems on their way to the counters (flying, counting in or waiting their turn).
    double UnpaidCoins() const;
    int UnpaidGems() const;

private:
    struct Waiting {
        OwedReward::Id id = 0;
        double coins = 0;
    };
    OwedReward& Owed() { return OwedReward::Of(*this, _owed); }
    void Play(OwedReward::Id id, double coins);
    void Fly(std::function<void()> landed);
    // Rewards waiting their turn, owed already: one settled meanwhile is skipped when its turn comes.
    std::deque<Waiting> _queue;
    OwedReward* _owed = nullptr;
    bool _flying = false;
};

}  // namespace GameEvents
