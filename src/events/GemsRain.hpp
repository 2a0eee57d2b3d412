#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// A countdown on the main screen; when it runs out, 15 gems fall through the screen and every gem
// tapped on its way down gives one gem. The interval comes from the more-storms upgrade.
class GemsRain : public engine::SingletonBehaviour<GemsRain> {
public:
    static constexpr double kIntervalDelay = 0.5;
    static constexpr int kGems = 15;
    static constexpr double kGemSpacing = 0.25;
    static constexpr double kBackgroundAfterLast = 1;
    static constexpr float kTopY = 500;
    static constexpr float kBottomY = -500;

    engine::Node* timerText = nullptr;
    engine::Node* sliderImg = nullptr;
    engine::Node* canvasTransform = nullptr;  // where the gems fall
    engine::Node* darkBackground = nullptr;
    float timer = 30;
    float currTimer = 0;
    bool rainActivated = false;
    int gemsCreated = 0;

    void Start() override;
    void Update() override;
    void StartRain();
    double SecondsLeft() const { return rainActivated ? 0 : timer - currTimer; }

private:
    engine::Routine Rain();
    bool _intervalRead = false;
};

// One gem on its way down; a tap collects it.
class FallingGem : public engine::Component {
public:
    float fallSeconds = 5;
    void OnClick_Collect();
    bool IsCollected() const { return _collected; }

private:
    bool _collected = false;
};
