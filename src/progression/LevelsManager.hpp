#pragma once

#include <vector>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class ArrowCollect;

namespace Levels {

// The player level: every coin a minion produces is experience; a full bar waits for a tap,
// whose panel pays 30 % of the weapons upgrade's price (three times that for a video) and
// raises the level. The thresholds grow by a factor per level; the table ends at kLevelCount.
class LevelsManager : public engine::SingletonBehaviour<LevelsManager> {
public:
    static constexpr int kLevelCount = 551;  // thresholds of levels 0..550
    static constexpr int kLastLevel = kLevelCount - 1;
    static constexpr double kDefaultFactor = 4.5;
    static constexpr double kOldPlayerDelay = 0.1;
    static constexpr int kOldPlayerMinionLevel = 3;  // above this a level-0 player is placed
    static constexpr float kOldPlayerDivisor = 1.3f;
    static constexpr double kBarSeconds = 0.25;
    static constexpr double kFingerDelay = 20;
    static constexpr int kFingerLastLevel = 2;
    static constexpr double kRewardPercent = 30;
    static constexpr double kVideoMultiplier = 3;
    static constexpr double kNumberChangeDelay = 0.75;

    bool levelsEnabled = true;
    int currentLevel = 0;        // shown as currentLevel + 1
    double currentPoints = 0;
    double basePoints = 5000;
    double multiplier = 3.2;     // replaced when the thresholds are built
    std::vector<double> points;  // points[L]: experience needed to leave level L
    bool isInitialized = false;
    bool allowLevelUp = false;
    bool fingerHelperTimerStarted = false;
    double rewardCoins = 0;
    bool arrowMultiplierEnabled = false;

    engine::Node* levelsOnMainScreen = nullptr;
    engine::Node* progressbar = nullptr;  // its image's fill amount is the bar
    engine::Node* levelText = nullptr;
    engine::Node* badge = nullptr;
    engine::Node* badgeAnimObj = nullptr;
    engine::Node* levelUpPanel = nullptr;
    engine::Node* levelText2 = nullptr;
    engine::Node* coinsRewardText = nullptr;
    std::string rewardIconSpr = "icon_coin";
    engine::Node* fingerHelper = nullptr;
    engine::Node* coinsRewardEffectText = nullptr;
    engine::Node* videoNotAvailableBadge = nullptr;
    engine::Node* buttonTextRectTransform = nullptr;
    engine::Node* collectBtnGO = nullptr;
    engine::Node* videoBtn = nullptr;
    ArrowCollect* arrowCollect = nullptr;

    void Awake() override;
    void Start() override;

    void EnableLevels();
    void DisableLevels();
    void InitExpPoints(double factor);
    void AddPoints(double pointsValue);
    // After the saved game set the level and points: fill, label and a waiting level-up.
    void ShowRestoredPoints();

    double GetCurrentPoints() const { return levelsEnabled ? currentPoints : 0; }
    int GetCurrentLevel() const { return levelsEnabled ? currentLevel : 0; }
    // From the saved game: a level outside the table is brought inside it, and points that are
    // not a finite amount of at least 0 are read as 0.
    void SetCurrentPoints(double value);
    void SetCurrentLevel(int level);
    // The experience needed to leave the current level (0 before the thresholds exist).
    double CurrentThreshold() const;

    bool IsLevelUpAvailable() const;
    bool IsPanelOpen() const;

    void OnClick_TapToLevelUp();
    void OnClick_Collect();
    void OnClick_Watch();
    void OnVideoWatched();
    void OnVideoCanceled();

    void IncreaseCurrentLevelBy(int count);
    void OldPlayerRule();

private:
    void BarFull();  // the threshold is reached: the bar calls for the level-up
    void IncreaseLevel();
    void RefreshLabel();
    void SetFill(float amount);
    void ShowWaitingBadge(bool waiting);
    void RequestVideo();

    engine::CallHandle _finger;
};

}  // namespace Levels
