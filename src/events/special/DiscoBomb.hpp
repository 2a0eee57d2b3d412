#pragma once

#include <functional>
#include <string>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "events/GameEvent.hpp"

namespace GameEvents {

class DiscoRaysEffect;
class GameEventObject;

// Drops the disco bomb `Frequency` seconds of game time after it starts, trying every 2 s for a
// free cell, no other bomb on the board and an available video.
class DiscoBombSpawner : public engine::SingletonBehaviour<DiscoBombSpawner> {
public:
    static constexpr double kInitDelay = 4;
    static constexpr double kAttemptPeriod = 2;

    bool Enabled = true;
    float Frequency = 45;
    GameEvent boxPrefab;
    float timer = 0;
    bool timerStarted = false;
    int attempts = 0;  // attempts since the bomb came due

    void Awake() override;
    void Start() override;
    void Update() override;
    void StartTimer();
    GameEventObject* TryDrop();
    // Drops the bomb into a free cell now, whatever the other conditions; nullptr without one.
    GameEventObject* Drop();
    bool CanDrop() const;
    bool Attempting() const { return static_cast<bool>(_attempts); }

private:
    void StopAttempts();
    engine::CallHandle _attempts;
};

// The disco bomb's reward: for 2 × `Duration` seconds of game time the game runs
// `MultiplySpeedFactor` times faster, minions make `MulpliplyProfitFactor` times more, the music
// plays higher and rays colour the screen. A bomb paid for but not over when the game goes away
// goes on at the next start with the time it had left.
class DiscoBombManager : public engine::SingletonBehaviour<DiscoBombManager> {
public:
    static constexpr const char* kSecondsLeftKey = "DiscoBombSecondsLeft";
    static constexpr const char* kSpeedUpName = "disco_bomb";
    static constexpr float kMusicPitch = 1.5f;
    static constexpr double kResumeDelay = 1;

    float MultiplySpeedFactor = 2;
    float MulpliplyProfitFactor = 2;
    float Duration = 15;
    bool EffectEnabled = false;
    std::string rewardSprite = "icon_disco_bomb";
    DiscoRaysEffect* discoRaysEffect = nullptr;
    std::function<void()> onVideoEffectClose;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void OnVideoWatched();
    std::string RewardText();
    // Starts the effect for this many seconds of game time.
    void StartEffect(double gameSeconds);
    void EndEffect();
    double SecondsLeft() const;  // of game time

private:
    void StoreSecondsLeft(double seconds);
    double OwedSeconds() const;  // the running bomb's time left and a paid one still to start
    void SetMusicPitch(float pitch);
    double _endsAt = 0;
    bool _owed = false;  // paid, its panel still showing
    engine::CallHandle _end;
};

}  // namespace GameEvents
