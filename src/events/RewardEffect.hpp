#pragma once

#include <deque>
#include <functional>
#include <map>

#include "engine/Geometry.hpp"
#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace GameEvents {

// The coin that flies to the coin counter and credits the coins when the counter has counted
// them up. One reward plays per 3 s; a reward that comes sooner waits its turn. Coins still flying
// or waiting when the app goes to the background or quits are credited then.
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
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Play(double coins);
    void Fly(std::function<void()> landed);
    void Credit(int id);
    void CreditPending();
    std::deque<double> _queue;
    std::map<int, double> _uncredited;  // playing rewards by id
    int _nextId = 0;
};

}  // namespace GameEvents
