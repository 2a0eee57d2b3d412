#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The drop timer, shown as a slider that fills: each time it runs out a minion of the
// better-boxes level lands in a random free cell. A full board stops it with a full slider.
class Clicker : public engine::SingletonBehaviour<Clicker> {
public:
    static constexpr float kBaseSeconds = 8.f;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr double kSpawnDelay = 0.25;
    static constexpr double kStartAfterTutorial = 2.0;
    static constexpr double kEffectSeconds = 0.5;

    engine::Node* SliderImg = nullptr;  // its image's fill amount is the progress
    std::string orangeSliderSpr = "slider_orange";
    std::string greenSliderSpr = "slider_green";
    engine::Node* x2Text = nullptr;
    engine::Node* timeLeftText = nullptr;  // "0:07.3" while the timer runs, empty while it waits
    std::string boardFullText;             // on the full slider while a full board stops it
    std::string openEffectSprite = "burst";

    bool _isActivated = false;
    float _currTimer = kBaseSeconds;
    float _destinationSeconds = kBaseSeconds;
    bool fasterTicketActivated = false;
    int testIndexToMinionSpawn = 257;

    void Start() override;
    void Update() override;

    void StartTimer();
    void StopTimer() { _isActivated = false; }
    void StartTimerIfFreeCellAvailable();
    void DecreaseTimer(int fasterBoxesLevel);
    void OnFasterWeaponDropTicketActivate();
    void OnFasterWeaponDropTicketEffectEnds();
    void ResetTimerAfterPrestige();

    // The interval of a faster-boxes level, in single precision as the game counts it.
    static float IntervalFor(int fasterBoxesLevel, bool ticket);
    float SliderFill() const;
    // The text of the time left to the next drop ("0:07.3"), empty while the timer is stopped.
    std::string TimeLeftText() const;
    // The timer waits for a cell: the board is full and the slider stands full.
    bool StoppedByAFullBoard() const;

private:
    void Expire();
    void SetFill(float amount);
    void ShowTimeLeft();

    int _shownTenths = -2;  // what the time-left text shows, in tenths of a second (-1: nothing)
};
