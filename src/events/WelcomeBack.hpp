#pragma once

#include <optional>
#include <string>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
namespace GameEvents {
class RewardEffect;
}
class ArrowCollect;
class OwedReward;

// The panel that pays coins for the time away: the base amount at once, or a multiple of it
// after a rewarded video (x3, or the swinging arrow's multiplier in the arrow variant).
class WelcomeBack : public engine::SingletonBehaviour<WelcomeBack> {
public:
    static constexpr const char* kQuitTimeKey = "QuitTime";
    static constexpr double kCheckDelay = 4;
    static constexpr int kCapSeconds = 1200;
    static constexpr int kBasePercent = 10;  // the offline-production percent at level 0
    static constexpr double kBonusShare = 0.25;
    static constexpr double kCountSeconds = 1;
    static constexpr double kButtonsDelay = 3;
    static constexpr double kCollectGrowSeconds = 0.5;
    static constexpr double kArrowDelay = 0.5;
    static constexpr float kArrowSpeed = 75;
    static constexpr double kCoinShowDelay = 0.3;
    static constexpr double kFillDebounce = 3;
    static constexpr double kRecheckSeconds = 1;  // while a panel of the last absence is open
    static constexpr double kKeepAliveSeconds = 10;  // "QuitTime" follows a running game this often

    engine::Node* Panel = nullptr;
    engine::Node* CloseButton = nullptr;
    engine::Node* DoubledPanel = nullptr;
    engine::Node* TimePeriodText = nullptr;
    engine::Node* AdBoostTimeText = nullptr;
    engine::Node* CoinsAmountText = nullptr;
    engine::Node* TripleCoinsAmountText = nullptr;
    engine::Node* RewardEffectEarnedAmountText = nullptr;
    engine::Node* RewardEffectTripleAmountText = nullptr;
    GameEvents::RewardEffect* rewardEffect = nullptr;
    GameEvents::RewardEffect* tripleRewardEffect = nullptr;
    engine::Node* collectBtn = nullptr;
    std::string collectGreenSprite = "button_green";
    engine::Node* watchVideoBtn = nullptr;
    engine::Node* multiplierTxt = nullptr;
    engine::Node* levelUpPanel = nullptr;
    engine::Node* arrowNode = nullptr;  // the scale the arrow swings over
    bool arrowMultiplierEnabled = false;
    ArrowCollect* arrowCollect = nullptr;
    double earnedCoins = 0;
    int coinsMultiplier = 3;
    bool emptyCellsFilled = false;
    int minimumAbsenceSeconds = 60;  // shorter absences open no panel

    // What the last check measured, for the dump: seconds away and of double production.
    std::optional<int> lastAbsence, lastDoubleSeconds;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void DisplayPanel(int welcomeBackTimeSec, int doubleProdTimeSec);
    void OnVideoWatched();
    void OnClick_Double();
    void OnClick_PlayCoinEffect();
    void OnClick_PlayTripleCoinEffect();
    void OnClick_Close();
    void FillEmptyCells();

    // Runs the start-up check now: measures the absence since "QuitTime", consumes it and opens
    // the panel when it is worth paying.
    void CheckAbsence();
    void RecordQuitTime();

    // The offline earnings for production S per pass, W seconds away and D of them doubled; the
    // offline-production upgrades raise the percent (10 at level 0) and the cap (1200 s at 0).
    static double OfflineEarnings(double S, int W, int D, int percent = kBasePercent, int capSeconds = kCapSeconds);
    int CapSeconds() const;
    int Percent() const;
    double ProductionPerPass() const;
    bool IsShown() const;
    bool IsDoubledShown() const;
    int PendingMultiplier() const { return _tapMultiplier; }
    // The open panel's coins not credited yet (OwedReward): all of them, less what the game going
    // away credited already (the base amount), so a collect or a video adds only the rest.
    double Owed() const;

private:
    void LoadWithDelay();
    void CheckAbsenceAfter(double seconds);
    double TakeOwed();  // for the coin flight of a collect
    engine::CallHandle _check{};
    engine::CallHandle _keepAlive{};
    bool _paid = false;
    bool _tripledPaid = false;
    OwedReward* _owed = nullptr;
    int _tapMultiplier = 3;
};
