#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.hpp"
#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

class OwedReward;
namespace engine {
class Node;
}
namespace GameEvents {
class RewardEffect;
}

// An object that crosses the screen on a zigzag of arcs now and then; tapped, it offers a quarter
// of the next better-boxes price for a video.
namespace Features::FlyingItem {

class Move;

class Timer : public engine::SingletonBehaviour<Timer> {
public:
    static constexpr double kStartDelay = 3;
    static constexpr int kMinimumDiscoveredLevel = 2;  // above index 1
    static constexpr double kRetryDelay = 1;

    bool flying_item_enabled = true;
    engine::Node* flyingItem = nullptr;
    Move* move = nullptr;
    engine::Vec2 startPos{0, 0};
    float timer = 40;
    float currTimer = 0;
    bool timerStarted = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void StartTimer();
    void SetTimer(float seconds) { timer = seconds; }
    void Launch();
    void Restart();  // the countdown again from 0, when enabled
    // A caught item's reward panel is open: no countdown and no launch until it closes (Restart).
    void Hold();
    bool IsHeld() const { return _held; }

private:
    void CancelRetry();
    bool _waitingToLaunch = false;
    bool _held = false;
    engine::CallHandle _retry{};
};

class Move : public engine::SingletonBehaviour<Move> {
public:
    static constexpr float kBulge = 600;
    static constexpr float kArrivedDistance = 0.2f;

    float speed = 0.42f;  // segments a second
    std::vector<engine::Vec2> waypoints;
    int currentWaypoint = 0;
    float count = 0;
    engine::Vec2 startPoint{}, middlePoint{}, endPoint{};
    bool flying = false;
    Timer* timer = nullptr;

    void SetSpeed(float segmentsPerSecond) { speed = segmentsPerSecond; }
    void Begin();
    void Update() override;
    void Stop();
    // The control point of the arc from waypoint k to k + 1: the midpoint pushed left on even
    // segments and right on odd ones.
    static engine::Vec2 ControlPoint(engine::Vec2 from, engine::Vec2 to, int k);
    static engine::Vec2 Bezier(engine::Vec2 a, engine::Vec2 control, engine::Vec2 b, float t);

private:
    void SetSegment(int k);
};

class Reward : public engine::SingletonBehaviour<Reward> {
public:
    static constexpr double kPriceShare = 0.25;

    std::string rewardSprite = "icon_coin";
    engine::Node* coinsRewardEffectText = nullptr;
    GameEvents::RewardEffect* coinsRewardEffect = nullptr;
    double rewardValue = 0;
    Timer* timer = nullptr;

    void Start() override;
    void OnVideoWatched();
    double NextReward() const;
    // The caught reward its panel still holds (0 when none): it flies to the counter when the
    // panel closes or, should the game go away first, is credited then (OwedReward).
    double Owed() const;

private:
    OwedReward* _owed = nullptr;
};

// The tap on the flying item.
class ButtonHandler : public engine::Component {
public:
    Timer* timer = nullptr;
    void OnClick();
};

}  // namespace Features::FlyingItem
