#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/Geometry.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Features {

// The reward panel: announces a reward and runs its callback when the player closes it. It
// cannot be closed during its first 0.5 s.
class VideoWatchedEffect : public engine::SingletonBehaviour<VideoWatchedEffect> {
public:
    static constexpr double kCloseDelay = 0.5;

    engine::Node* panel = nullptr;
    engine::Node* descriptionText = nullptr;
    engine::Node* icon = nullptr;
    std::function<void()> closeCollback;
    bool canClose = false;

    void ShowEffect(const std::string& description, const std::string& iconSprite,
                    std::function<void()> onClose);
    void OnClick_Close();
    bool IsShown() const;
};

}  // namespace Features

namespace GameEvents {

// The coin that flies to the coin counter and credits the coins when the counter has counted
// them up. One reward plays per 3 s; a reward that comes sooner waits its turn.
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

private:
    void Play(double coins);
    void Fly(std::function<void()> landed);
    std::deque<double> _queue;
};

}  // namespace GameEvents
