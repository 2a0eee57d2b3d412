#pragma once

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
namespace Tickets {
class MagnetMerge;
}
namespace GameEvents {
class BoxesSpawner;
}

namespace RoundBooster {

// The running effects of the round boosters (magnet, speed, coins) and of the longer boosters the
// cards event hands out. Every timer counts real time, so the speed booster's own countdown is not
// shortened by the speed-up. Nothing is stored: a booster ends when the app closes.
class RoundBoosterHandler : public engine::SingletonBehaviour<RoundBoosterHandler> {
public:
    static constexpr float kSpeedUpScale = 2.5f;
    static constexpr float kClassicMagnetSeconds = 60;
    static constexpr float kCardMagnetSeconds = 1200;
    static constexpr float kCardCoinsX2Seconds = 1200;
    static constexpr float kCardCoinsX10Seconds = 300;
    static constexpr int kDefaultDuration = 45;  // without a bonus-box spawner
    // The production factors' places (docs/ARCHITECTURE.md, "Feature seams").
    static constexpr int kCoinsX2Place = 400;
    static constexpr int kCoinsX10Place = 500;

    bool CoinsBoosterActivated = false;
    bool CoinsBoosterX10Activated = false;
    Tickets::MagnetMerge* magnetMerge = nullptr;
    bool magnetActivated = false;
    float magnetTimer = 0;
    engine::Node* speedUpTimerIndicator = nullptr;
    engine::Node* speedUpTimerText = nullptr;
    bool speedUpActivated = false;
    float speedUpTimer = 0;
    engine::Node* coinsTimerIndicator = nullptr;
    engine::Node* coinsTimerText = nullptr;
    float coinsTimer = 0;  // shared by the x2 and the x10 coins boosters
    GameEvents::BoxesSpawner* boxesSpawner = nullptr;

    void Awake() override;
    void Update() override;

    void StartMagnet();
    void StopMagnet();
    void StartSpeedUp();
    void StopSpeedUp();
    void StartCoins();
    void StopCoins();
    // The end of a watched round coins booster: a longer coins booster of the cards event that
    // took over the shared countdown keeps running until its own time is out.
    void StopCoinsIfDue();
    void StartMagnetFromCardEvent();
    void StartCoinsX2FromCardEvent();
    void StartCoinsX10FromCardEvent();

    // The round boosters' length, from the bonus-box spawner ("round_booster_duration").
    float Duration() const;
    bool SpeedUpRunning() const { return speedUpActivated; }

private:
    Tickets::MagnetMerge* Magnet() const;
    bool Simple() const;
    void ShowCoinsTimer();
};

}  // namespace RoundBooster
