#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class TimedCrate;

// A crate that drops on a timer and pays 40 seconds of production when tapped; its panel offers
// to triple the coins for a video (the bonus coins box pays that video).
class CoinsBox : public engine::SingletonBehaviour<CoinsBox> {
public:
    static constexpr const char* kCrateKind = "CoinsBoxCrate";
    static constexpr double kStartDelay = 3;
    static constexpr int kMinimumDiscoveredLevel = 5;
    static constexpr double kRewardSeconds = 40;
    static constexpr double kHideDelay = 0.5;

    engine::Node* PanelGO = nullptr;
    engine::Node* CoinsAmountText = nullptr;
    engine::Node* WatchButtonGO = nullptr;
    engine::Node* CloseButton = nullptr;
    bool Enable = true;
    float currTimer = 0;
    bool activated = false;
    int timer = 220;
    int chanceToDrop = 100;
    double coinsReward = 0;
    std::string crateSprite = "crate_coins";

    void Awake() override;
    void Start() override;
    void Update() override;
    void StartTimerWithDelay();
    void StartTimer();
    void DropStep();
    // A saved crate back in its cell; it pays as a dropped one does.
    TimedCrate& RestoreCrate(Cell& cell);
    void OnUnbox();
    void OnClick_Watch();
    void OnClick_Close();
    bool IsPanelShown() const;

private:
    bool _startDelayPassed = false;
};
