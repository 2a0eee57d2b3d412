#pragma once

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The swinging-arrow multiplier of reward panels: an arrow sweeps over a scale of segments
// (x2 at the edges, x3 beside the middle, x4 in the middle) and the segment under it is the
// multiplier a video pays.

// Swings its node's rotation between -MaxAngle and +MaxAngle at Speed degrees a second.
class Rotator : public engine::Component {
public:
    float MaxAngle = 60;
    float Speed = 120;
    bool rotating = false;

    void Update() override;

private:
    float _direction = 1;
};

// Reads the segment under the arrow.
class Arrow : public engine::Component {
public:
    static constexpr float kMiddleHalfWidth = 12;  // degrees each side of the middle: x4
    static constexpr float kInnerHalfWidth = 36;   // up to here: x3; beyond: x2

    static int MultiplierAt(float degrees);
    int Multiplier() const;
};

class ArrowCollect : public engine::Component {
public:
    Rotator* rotator = nullptr;
    Arrow* arrow = nullptr;
    engine::Node* multiplierText = nullptr;  // "X3" under the scale
    int multiplier = 3;

    void Update() override;
    void StartRotate();
    void StopRotate();  // the arrow stays where it is; `multiplier` keeps what the label shows

private:
    void ShowMultiplier();
};
