#pragma once

#include <cstdint>

namespace engine {

// The scene's clocks. Game time follows timeScale; real time does not. Hosts advance it once per
// frame with the real seconds that passed.
class Time {
public:
    double deltaTime = 0;           // game seconds of the current frame
    double unscaledDeltaTime = 0;   // real seconds of the current frame
    double time = 0;                // game seconds since the scene started
    double timeSinceLevelLoad = 0;  // the same: one scene per level load
    double unscaledTime = 0;        // real seconds since the scene started
    double realtimeSinceStartup = 0;  // real seconds since the game (process) started
    float timeScale = 1.f;
    std::int64_t frameCount = 0;

    void BeginFrame(double realSeconds);
};

}  // namespace engine
