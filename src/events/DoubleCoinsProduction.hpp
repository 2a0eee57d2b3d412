#pragma once

#include <optional>
#include <string>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "platform/DateTime.hpp"

namespace engine {
class Node;
}
namespace Tickets {
class ExtendBonusForVideo;
}

// A rewarded video doubles all production for a while, up to two hours ahead. The end is kept in
// "TimeToDoubleEffectEnd", so a boost runs on while the game is closed and comes back at start.
class DoubleCoinsProduction : public engine::SingletonBehaviour<DoubleCoinsProduction> {
public:
    static constexpr const char* kKey = "TimeToDoubleEffectEnd";
    static constexpr double kMaxAheadSeconds = 7200;
    static constexpr double kSliderSeconds = 7200;
    static constexpr double kExtendMinutes = 10;
    static constexpr float kWatchWindowBase = 125;
    static constexpr double kShineFirst = 5;
    static constexpr double kShinePeriod = 30;

    engine::Node* TimerSliderImg = nullptr;
    engine::Node* TimerText = nullptr;
    engine::Node* DoubleProductionHUD = nullptr;
    engine::Node* WatchBtnGO = nullptr;
    engine::Node* ButtonShine = nullptr;
    engine::Node* BoostText = nullptr;
    engine::Node* AvatarEffectEnabled = nullptr;
    engine::Node* AvatarEffectDisabled = nullptr;
    engine::Node* Description = nullptr;
    engine::Node* timerIndicator = nullptr;
    Tickets::ExtendBonusForVideo* extendBonusForVideo = nullptr;
    std::optional<platform::DateTime> timeToEffectEnd;  // UTC
    int boostDurationForOneVideoMin = 10;
    float timeToHideWatchButtonMin = kWatchWindowBase - 10;
    bool isActivated = false;

    // "1 HOUR", "1.5 HOURS", "40 MINUTES"; empty (and logged) for a negative length.
    static std::string LengthInWords(int minutes, engine::Log* log = nullptr);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Init();
    void OnClick_OpenHUD();
    void OnClick_CloseHUD();
    void OnClick_Watch();
    void VideoWatchedCallback();
    void ExtendBonus();
    void SetX2BoostLength(int minutes);
    bool IsActivated() const { return isActivated; }
    double SecondsLeft() const;
    bool IsHUDShown() const;

private:
    void StartOrProlong();
    void Store();
    void EndBoost();
    void ShowAvatar();
    void StartShine();
    void StopShine();
    engine::CallHandle _shine;
};
