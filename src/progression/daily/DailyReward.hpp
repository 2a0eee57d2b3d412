#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "platform/DateTime.hpp"

namespace engine {
class Node;
}
class OwedBoxes;

namespace DailyReward {

class DailyReward;

// A day slot of the panel: a claimed day in colour with the minion it gave, the others dark
// with a question mark.
struct Reward {
    engine::Node* minionImage = nullptr;
    engine::Node* question = nullptr;
    engine::Node* dayText = nullptr;
    void MarkRewardWasGiven(const std::string& picture);
    void SetReward(const std::string& picture);
};

// The 24 hours between two claims, kept in "TimeToNextDailyReward" so that they run on while the
// game is closed; a video takes 4 hours off while more than 4 remain.
class Timer : public engine::SingletonBehaviour<Timer> {
public:
    static constexpr const char* kKey = "TimeToNextDailyReward";
    static constexpr double kPeriodSeconds = 24 * 3600;
    static constexpr double kVideoSeconds = 4 * 3600;
    static constexpr int kVideoAboveHours = 4;

    engine::Node* timer1Text = nullptr;
    engine::Node* timer2Text = nullptr;
    engine::Node* timerSliderImage = nullptr;
    engine::Node* watchVideoBtn = nullptr;
    engine::Node* reduceTimerLabel = nullptr;
    DailyReward* owner = nullptr;
    bool isActivated = false;
    std::optional<platform::DateTime> timeToEnd;  // UTC

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Add24HoursToTimer();
    void OnClick_WatchVideo();
    void OnVideoWatched();
    double SecondsLeft() const;
    bool VideoOffered() const;
    // Whether a countdown was stored when the scene started (a first claim has none).
    bool HadStoredEnd() const { return _hadStoredEnd; }

private:
    void End();
    void Store();
    void KeepWithinPeriod(const platform::DateTime& now);
    void ShowTimeLeft(const platform::DateTime& now);
    bool _hadStoredEnd = false;
};

// Once a day a box of the last unlocked level; shown once that level is above index 5.
class DailyReward : public engine::SingletonBehaviour<DailyReward> {
public:
    static constexpr const char* kCurrentDayKey = "DailyRewardCurrentDay";
    static constexpr const char* kMinionKey = "DailyRewardMinion";  // + day
    static constexpr const char* kOwedKey = "DailyRewardOwedMinion";
    static constexpr double kStartDelay = 3;
    static constexpr int kShownAboveLevel = 5;

    engine::Node* rewardAvailable = nullptr;
    engine::Node* rewardNotAvailable = nullptr;
    std::vector<Reward> rewardsLst;
    engine::Node* dailyRewardButton = nullptr;
    engine::Node* buttonMarker = nullptr;
    engine::Node* rewardMinionImage = nullptr;
    engine::Node* rewardMinionNameText = nullptr;
    engine::Node* currentDayText1 = nullptr;
    engine::Node* currentDayText2 = nullptr;
    engine::Node* dailyRewardPanel = nullptr;
    Timer* timer = nullptr;
    OwedBoxes* spawner = nullptr;  // the claimed box waits here for a free cell
    bool isAvailable = false;
    int currentDay = 0;

    void Start() override;
    void Update() override;

    void DisplayRewardButton();
    void RearrangeDaysItems(bool userJustWasRewarded);
    void OnPanelOpen();
    void OnClick_OpenPanel() { OnPanelOpen(); }
    void OnClick_ClosePanel();
    void OnTimerEnded();
    // False when no claim is possible now.
    bool OnClick_Claim();
    bool ButtonShown() const { return _shown; }
    bool IsPanelShown() const;
    // The first day the slots show: they page on by their count as the days go by.
    int FirstShownDay() const;

private:
    void ShowAvailableReward();
    void ShowNotAvailable();
    void RefreshDayLabels();
    int LastUnlocked() const;
    bool _checking = false;
    bool _shown = false;
};

}  // namespace DailyReward
