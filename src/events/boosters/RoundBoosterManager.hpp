#pragma once

#include <functional>
#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace RoundBooster {

enum class BoosterType : int { Magnet = 0, SpeedUp = 1, Coins = 2 };

// "Magnet", "SpeedUp", "Coins": the names the analytics events end with.
const char* BoosterTypeName(BoosterType type);
// The name label's localisation term: "MAGNET", "SPEED X2", "COINS".
const char* BoosterNameTerm(BoosterType type);

// The slide-in offer of the simple version: a ring counts the video wait down; a watched video
// runs the booster for its time. Both times count real time.
class RoundBoosterManager : public engine::SingletonBehaviour<RoundBoosterManager> {
public:
    enum class State : int { Disabled = 0, VideoWaiting = 1, Activated = 2 };
    static constexpr double kBounceDelay = 1;

    engine::Node* parent = nullptr;          // the widget, triggers "SlideIn" and "SlideOut"
    engine::Node* pulseAnimator = nullptr;   // the tap target, "StartBounce" and "StopBounce"
    engine::Node* videoWaitingProgressbar = nullptr;  // the ring; its fill is the wait left
    std::string magnetSpr = "icon_magnet", speedUpSpr = "icon_speed", coinsSpr = "icon_coin";
    std::string magnetRoundSpr = "round_ring_magnet", speedUpRoundSpr = "round_ring_speed",
                coinsRoundSpr = "round_ring_coins";
    engine::Node* iconImage1 = nullptr;
    engine::Node* iconImage2 = nullptr;
    engine::Node* boosterNameText = nullptr;
    engine::Node* shiningStars = nullptr;    // the sparkles, shown while an offer waits

    State state = State::Disabled;
    BoosterType currentType = BoosterType::Magnet;
    float videoWaitingDuration = 30;
    float boosterDuration = 60;
    float timer = 0;
    std::function<void()> startBoosterAction, stopBoosterAction, onWaitingVideoTimeOver;

    void Awake() override;
    void Update() override;

    void ShowBooster(BoosterType type, float videoWaitingDuration, float boosterDuration, const std::string& boosterName,
                     std::function<void()> startBoosterAction, std::function<void()> stopBoosterAction,
                     std::function<void()> onWaitingVideoTimeOver);
    void OnClick_WatchVideo();
    void OnVideoWatched();
    void OnUpgradesPrestige();
    BoosterType GetCurrentBooster() const { return currentType; }
    // True while an offer waits for its video.
    bool IsActivated() const { return state == State::VideoWaiting; }
    // The widget is in sight (slid in and not out again).
    bool IsShown() const;

private:
    void Disable();
    void StopSparkles();
    void SetName();
    std::string _language;  // of the name label
};

}  // namespace RoundBooster
