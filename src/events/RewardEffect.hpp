#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/Geometry.hpp"
#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace GameEvents {

// The coin that flies to the coin counter and credits the coins when the counter has counted
// them up. One reward plays per 3 s; a reward that comes sooner waits its turn. Coins (and gems)
// still flying or waiting when the app goes to the background or quits are credited then, once.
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
    std::size_t Queued() const { return _queue.size(); }
    // Coins and gems on their way to the counters (flying, counting in or waiting their turn).
    double UnpaidCoins() const;
    int UnpaidGems() const;

    // The app going away credits what is still on its way, so that a quit in the seconds of a
    // coin's flight never loses the reward.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Unpaid {
        std::uint64_t id = 0;
        double coins = 0;
        int gems = 0;
    };
    void Play(double coins);
    void Fly(std::function<void()> landed);
    std::uint64_t Owe(double coins, int gems);
    bool Owed(std::uint64_t id) const;
    bool Settle(std::uint64_t id);  // credits one reward once; false when it was credited already
    void SettleAll();
    std::deque<double> _queue;
    std::vector<Unpaid> _unpaid;
    std::uint64_t _lastId = 0;
};

}  // namespace GameEvents
