#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

// The swinging-arrow multiplier of reward panels: an arrow swings over a fan of zones (x2 at the
// edges, x3 beside the middle, x4 in the middle) and the last zone it entered is the multiplier a
// video pays.

class ArrowCollect;

// Euler angles in degrees; a 2D node turns about z only.
struct ArrowAngles {
    float x = 0, y = 0, z = 0;
};

// Swings `rotator`'s z angle between startPos.z and endPos.z at `speed` degrees a second: on
// reaching one end it heads for the other, always along the shorter way round.
class Rotator : public engine::Component {
public:
    engine::Node* rotator = nullptr;  // the node it turns; its own node when unset
    ArrowAngles startPos{0, 0, 60};
    ArrowAngles endPos{0, 0, 120};
    float angleToRotate = 120;  // the z angle it heads for
    float speed = 0;           // degrees a second; 0 holds the arrow still

    void Update() override;

    // `current` moved towards `target` by at most `maxDelta` degrees the shorter way round; a
    // step that reaches the target lands on it exactly.
    static float MoveTowardsAngle(float current, float target, float maxDelta);

private:
    engine::Node* Turned() const;
};

// A stretch of the turned node's z angle, [from, to] degrees, named "2X", "3X", "4X" or
// anything else (a zone of another name pays nothing).
struct ArrowZone {
    std::string name;
    float from = 0;
    float to = 0;
};

// The arrow's trigger body: when the turned node's angle enters a zone, a "2X", "3X" or "4X"
// zone sets its panel's multiplier to 2, 3 or 4.
class Arrow : public engine::Component {
public:
    ArrowCollect* collect = nullptr;  // the panel's multiplier it sets
    engine::Node* body = nullptr;     // the node whose angle it reads; its own node when unset
    std::vector<ArrowZone> zones;     // scene data: the panel lays out its fan

    void Update() override;

    // The multiplier a zone of that name pays, or 0 for a zone that pays nothing.
    static int MultiplierOf(const std::string& zoneName);
    const ArrowZone* ZoneAt(float degrees) const;  // the first zone holding the angle, or nullptr

private:
    int _inside = -1;  // the zone the arrow is in, by index
};

class ArrowCollect : public engine::Component {
public:
    static constexpr float kSwingSpeed = 75;  // degrees a second while the arrow swings

    Rotator* rotator = nullptr;
    Arrow* arrow = nullptr;
    engine::Node* multiplierText = nullptr;  // "X3" beside the fan
    int multiplier = 3;

    void Update() override;  // the label shows "X" and the multiplier, every frame
    void StartRotate();      // the arrow swings at kSwingSpeed
    void Stop();             // the arrow stays where it is; `multiplier` keeps its zone

private:
    void ShowMultiplier();
};
