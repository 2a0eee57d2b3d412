/*
 * Declares three managers that turn a watched bonus-box video into a reward, each keeping a close
 * callback, set in Start, that links the reward panel to the granting step.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
namespace Tickets {
class MagnetMerge;
}

namespace GameEvents {

class RewardEffect;

// The rewards of the three bonus boxes, granted after their video: each shows the reward panel
// and finishes its work when the panel closes.
class MagnetBoxManager : public engine::SingletonBehaviour<MagnetBoxManager> {
public:
    Tickets::MagnetMerge* magnetMerge = nullptr;
    std::function<void()> onVideoEffectClose;
    std::string rewardSprite = "icon_magnet";

    void Start() override;
    void OnVideoWatched();
    void OnVideoEffectClosed();
};

class CoinsBoxManager : public engine::SingletonBehaviour<CoinsBoxManager> {
public:
    static constexpr double kProductionSteps = 120;

    engine::Node* coinsRewardEffectText = nullptr;
    RewardEffect* coinsRewardEffect = nullptr;
    // Written when the video has been watched and read when the panel closes, so those steps must
    // keep that order.
    double rewardValue = 0;
    std::function<void()> onVideoEffectClose;
    std::string rewardSprite = "icon_coin";

    void Start() override;
    void OnVideoWatched();
    void OnVideoEffectClosed();
    double Reward() const;
};

class SpeedBoostManager : public engine::SingletonBehaviour<SpeedBoostManager> {
public:
    int speedBoostDuration = 120;
    std::function<void()> onVideoEffectClose;
    std::string rewardSprite = "icon_speed";

    void Start() override;
    void OnVideoWatched();
    void OnVideoEffectClosed();
    bool IsRunning() const { return _running; }
    double SecondsLeft() const;  // of game time

private:
    bool _running = false;
    // The game time at which the boost ends; it has meaning only while _running is true.
    double _endsAt = 0;
    // Kept so that a further boost can cancel the pending end and schedule a later one.
    engine::CallHandle _end;
};

}  // namespace GameEvents
