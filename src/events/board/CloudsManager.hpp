#pragma once

#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "engine/Geometry.hpp"

namespace engine {
class Node;
}

// Clouds drifting across the background, behind the board: every RepeatRate seconds (the first
// after one period) a cloud comes in at the right edge at one of the spawn heights and drifts
// left with the game's time until it has left the screen. They only decorate: with reduced
// motion none come and those on the way are gone. At most kMostClouds are in the sky, and each
// moves in steps of kStepUnits, so the renderer repaints a cloud's strip four times a second,
// not every frame.
class CloudsManager : public engine::SingletonBehaviour<CloudsManager> {
public:
    static constexpr float kSpeed = 12;  // canvas units a second of game time: a minute to cross
    static constexpr engine::Vec2 kCloudSize{240, 110};
    // A sky of a few clouds: each one moving repaints its strip of the screen.
    static constexpr int kMostClouds = 3;
    static constexpr float kStepUnits = 3;  // the node moves in steps this long

    engine::Node* layer = nullptr;          // behind everything but the background picture
    std::vector<float> SpawnPositions;      // heights from the screen's centre
    float RepeatRate = 3;

    void Start() override;
    void Update() override;

    int CloudCount() const { return static_cast<int>(_clouds.size()); }

private:
    struct Cloud {
        engine::Node* node;
        float x;  // exact, the node shows it rounded
    };
    void Spawn();

    std::vector<Cloud> _clouds;
};
