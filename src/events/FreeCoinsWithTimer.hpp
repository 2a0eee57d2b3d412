#pragma once

#include <optional>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "platform/DateTime.hpp"

namespace engine {
class Node;
}

namespace Features::FreeCoinsWithTimer {

class FreeCoinsWithTimer;

// The two-hour wait between free coins, kept in "TimeToNextFreeCoins" so that it runs on while the
// game is closed.
class Timer : public engine::SingletonBehaviour<Timer> {
public:
    static constexpr const char* kKey = "TimeToNextFreeCoins";
    static constexpr double kPeriodSeconds = 7200;

    engine::Node* timer1Text = nullptr;
    engine::Node* timer2Text = nullptr;
    engine::Node* timerSliderImage = nullptr;
    FreeCoinsWithTimer* owner = nullptr;
    bool isActivated = false;
    std::optional<platform::DateTime> timeToEnd;  // UTC

    void Start() override;
    void Update() override;
    void Add2HoursToTimer();
    double SecondsLeft() const;

private:
    void End();
    void KeepWithinPeriod(const platform::DateTime& now);
};

// 180 seconds of production every two hours, from a button on the main screen.
class FreeCoinsWithTimer : public engine::SingletonBehaviour<FreeCoinsWithTimer> {
public:
    static constexpr const char* kGotOnceKey = "UserGotFreeCoinsAtLeastOnce";
    static constexpr double kShowDelay = 3;
    static constexpr int kMinimumDiscoveredLevel = 7;  // above index 6
    static constexpr double kRewardSeconds = 180;

    engine::Node* button = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* claimButton = nullptr;
    engine::Node* rewardCoin = nullptr;
    engine::Node* rewardText = nullptr;
    engine::Node* rewardOnSceneText = nullptr;
    Timer* timer = nullptr;
    bool isAvailable = false;
    double reward = 0;

    void Start() override;
    void Update() override;
    void DisplayButton();
    void OnClick_OpenPanel();
    void OnClick_GetReward();
    void OnClick_Close();
    void OnTimerEnded();
    bool IsPanelShown() const;

private:
    void ShowAvailability();
    bool _shown = false;
    bool _checking = false;
};

}  // namespace Features::FreeCoinsWithTimer
